#!/usr/bin/env bash
# Closes the Firebird server's port 3050 to everything but loopback and the
# restaurant's LAN, over IPv4 and IPv6, on the restaurant's database server:
#
#   configure-server-firewall.sh LAN [LAN6]
#
# LAN is the IPv4 network of the terminals (192.168.1.0/24); LAN6 an IPv6
# one, when the terminals use IPv6. Other ports are left as they are. The
# rules are a table of their own in /etc/nftables.d/order-terminal.nft,
# included from /etc/nftables.conf and loaded now; nftables.service is
# enabled, so that they are loaded again at every boot. Safe to repeat.
# Run as root.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: configure-server-firewall.sh LAN [LAN6]   (LAN as 192.168.1.0/24)" >&2
  exit 2
fi
lan=$1
lan6=${2:-}
rules=/etc/nftables.d/order-terminal.nft
main=/etc/nftables.conf

lan6_rule=""
if [ -n "$lan6" ]; then
  lan6_rule="		tcp dport 3050 ip6 saddr $lan6 accept"
fi

mkdir -p "$(dirname "$rules")"
cat >"$rules" <<EOF
# The Firebird server's port, open to loopback and the restaurant's LAN only
# (written by configure-server-firewall.sh).
table inet order_terminal
delete table inet order_terminal
table inet order_terminal {
	chain input {
		type filter hook input priority filter; policy accept;
		tcp dport 3050 iif "lo" accept
		tcp dport 3050 ip saddr $lan accept
$lan6_rule
		tcp dport 3050 drop
	}
}
EOF
# Checked before it goes anywhere a boot would read it.
nft -c -f "$rules"

if [ ! -e "$main" ]; then
  printf '#!/usr/sbin/nft -f\n' >"$main"
fi
if ! grep -qF "include \"$rules\"" "$main"; then
  printf 'include "%s"\n' "$rules" >>"$main"
  echo "$main now includes $rules"
fi
nft -f "$rules"
echo "Port 3050 is open to loopback and $lan${lan6:+ and $lan6} only"

if command -v systemctl >/dev/null; then
  systemctl enable nftables.service >/dev/null 2>&1 && echo "nftables.service is enabled: the rules come back at every boot" \
    || echo "Could not enable nftables.service: run systemctl enable nftables.service" >&2
fi
