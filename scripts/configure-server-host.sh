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
# Safe to repeat: the server is restarted only when its settings changed.
# Run as root.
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

restart=no
if grep -qE '^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*[^[:space:]]' "$conf"; then
  sed -i -E 's/^([[:space:]]*RemoteBindAddress[[:space:]]*=.*)$/#\1  # every address: the terminals connect over the LAN/' "$conf"
  restart=yes
fi

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }
if [ "$restart" = yes ] && listening; then
  /etc/init.d/firebird3.0 restart >/dev/null
  for _ in $(seq 1 100); do
    listening && exit 0
    sleep 0.2
  done
  echo "The Firebird server did not listen again after its restart" >&2
  exit 1
fi
