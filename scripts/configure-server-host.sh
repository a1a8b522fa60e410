#!/usr/bin/env bash
# Makes this machine a restaurant's database server for the terminals, as the
# README's "Running it in a restaurant" describes; the test command runs it
# too, since its tests reach the server over a network of their own.
#
# - The Firebird server listens on every address, not only on loopback
#   (Debian's package binds it to localhost), so the terminals on the LAN
#   reach it. Keep port 3050 closed to anything but the LAN.
# - A terminal that vanishes mid-send (cable pulled, power cut) holds the
#   order tables until the server notices that its connection is dead. The
#   server keeps TCP keepalive on every connection; the kernel's defaults
#   notice a silent peer after more than two hours, and one that stopped
#   acknowledging the server's replies after about fifteen minutes. These
#   settings make both under two minutes.
#
# Safe to repeat: a running server is restarted when its settings changed,
# or when it still listens on loopback only; then the script waits until it
# listens on every address. It says what it did. Run as root.
set -euo pipefail

conf=/etc/firebird/3.0/firebird.conf
sysctl_file=/etc/sysctl.d/60-order-terminal-server.conf

# An idle connection: probed after 40 s of silence, then every 10 s, and
# given up after 5 unanswered probes (90 s). A connection whose data goes
# unacknowledged: given up after 8 retransmissions (about 100 s).
settings=(
  "net.ipv4.tcp_keepalive_time = 40"
  "net.ipv4.tcp_keepalive_intvl = 10"
  "net.ipv4.tcp_keepalive_probes = 5"
  "net.ipv4.tcp_retries2 = 8"
)

printf '%s\n' "# Dead order terminals are noticed within two minutes." "${settings[@]}" >"$sysctl_file"
# Applied now as well as at the next boot.
for setting in "${settings[@]}"; do
  key=${setting%% =*}
  value=${setting##*= }
  if ! echo "$value" 2>/dev/null >"/proc/sys/${key//.//}"; then
    echo "Could not set $key now; it takes effect at the next boot" >&2
  fi
done
echo "Kernel TCP settings for dead terminals: $sysctl_file"

changed=no
if grep -qE '^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*[^[:space:]]' "$conf"; then
  sed -i -E 's/^([[:space:]]*RemoteBindAddress[[:space:]]*=.*)$/#\1  # every address: the terminals connect over the LAN/' "$conf"
  changed=yes
  echo "RemoteBindAddress commented out in $conf: the server is to listen on every address"
fi

# The addresses the server listens on, one a line: "*", "0.0.0.0" and "[::]"
# are every address; "[::1]" and "127.0.0.1" loopback only.
listen_addresses() { ss -Hltn 'sport = :3050' | awk '{ a = $4; sub(/:3050$/, "", a); print a }'; }
on_every_address() { listen_addresses | grep -qxE '\*|0\.0\.0\.0|\[::\]'; }

if [ -z "$(listen_addresses)" ]; then
  echo "The Firebird server is not running; it listens on every address once it starts"
  exit 0
fi
if [ "$changed" = yes ] || ! on_every_address; then
  echo "Restarting the Firebird server (it listened on: $(listen_addresses | tr '\n' ' '))"
  /etc/init.d/firebird3.0 restart >/dev/null
else
  echo "The Firebird server already listens on every address; not restarted"
fi
for _ in $(seq 1 100); do
  if on_every_address; then
    echo "The Firebird server listens on: $(listen_addresses | tr '\n' ' ')"
    exit 0
  fi
  sleep 0.2
done
echo "The Firebird server does not listen on every address (it listens on: $(listen_addresses | tr '\n' ' '))" >&2
exit 1
