#!/bin/sh
# order-terminal-autostart on | off | run
#
#   on   the terminal starts when this user logs in to the desktop, and starts
#        again whenever it ends other than through its exit button ("Выход")
#   off  it no longer does
#   run  what the desktop runs at every user's login: keeps the terminal
#        running for a user who turned it on, and ends at once for any other
#
# The choice is a file in the user's program folder, so it goes with that
# folder and nothing of it is left elsewhere.
set -eu
folder="${XDG_DATA_HOME:-$HOME/.local/share}/order-terminal"
choice="$folder/autostart"

case "${1:-}" in
on)
  [ -d "$folder" ] || mkdir -p -m 700 "$folder"
  : >"$choice"
  echo "Терминал будет запускаться при входе пользователя $(id -un) в систему."
  ;;
off)
  rm -f "$choice"
  echo "Терминал больше не будет запускаться при входе пользователя $(id -un) в систему."
  ;;
run)
  [ -e "$choice" ] || exit 0
  child=
  # Logging out ends this loop and the terminal with it.
  trap 'if [ -n "$child" ]; then kill "$child" 2>/dev/null || true; fi; exit 0' TERM INT HUP
  while :; do
    # The package removed while the session runs: nothing to start.
    command -v order-terminal >/dev/null || exit 0
    order-terminal &
    child=$!
    status=0
    wait "$child" || status=$?
    child=
    # 0: the exit button, or another copy of this user's terminal runs already.
    [ "$status" -eq 0 ] && exit 0
    [ -e "$choice" ] || exit 0
    sleep 2
  done
  ;;
*)
  echo "Использование: order-terminal-autostart on | off" >&2
  exit 2
  ;;
esac
