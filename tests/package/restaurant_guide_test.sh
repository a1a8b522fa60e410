#!/usr/bin/env bash
# The README's "Running it in a restaurant" followed literally: its marked
# blocks run as they stand, with the test's own folders and LAN in place of
# the README's. This machine is the database server, set back first to
# listen on loopback only, as Debian's package has it; a network namespace
# joined to it by a virtual cable is a PC on the LAN, and another one a
# machine outside it, over IPv4 and IPv6. Then:
#
# - after the server's steps, the terminals' own account among them, the
#   PC's: the package installed, the first start taking the connection
#   settings, the account and its password given with psw-tool, and the
#   installed terminal, worked by the package test's robot in the PC's
#   namespace, logs in and sends an order over the LAN as that account;
# - the machine outside reaches the server's other ports but not 3050;
# - the nightly backup works, over loopback, and its files are root's alone;
# - a truncated backup restores nothing and says why, and two good restores
#   in a row keep both safety copies and bring the same orders back.
#
# The firewall, firebird.conf and nftables.conf are put back afterwards.
#
#   tests/package/restaurant_guide_test.sh <build folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "restaurant guide test: skipped, it changes the server's settings and needs root"
  exit 0
fi
. "$root/scripts/firebird-credentials.sh"

work=$(mktemp -d /tmp/restaurant-guide.XXXXXX)
chmod 755 "$work"
conf=/etc/firebird/3.0/firebird.conf
lan=10.213.78
outside=10.213.79
outside6=fd00:213:79
saved="$work/saved"
mkdir -p "$saved"
cp -a "$conf" "$saved/firebird.conf"
[ -e /etc/nftables.conf ] && cp -a /etc/nftables.conf "$saved/nftables.conf"
nftables_enabled=$(systemctl is-enabled nftables.service 2>/dev/null || true)

fail() {
  echo "restaurant guide test FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }

cleanup() {
  [ -z "${account:-}" ] || echo "DROP USER $account; COMMIT;" | isql-fb -q "localhost:$work/db/devazire.fdb" >/dev/null 2>&1 || true
  if id cafe-guide >/dev/null 2>&1; then
    pkill -KILL -u cafe-guide 2>/dev/null || true
    userdel -r cafe-guide 2>/dev/null || true
  fi
  if dpkg-query -W -f='${Status}' order-terminal 2>/dev/null | grep -q installed; then
    apt-get purge -y -q order-terminal >/dev/null 2>&1 || true
  fi
  ip netns del ot-guide-pc 2>/dev/null || true
  ip netns del ot-guide-out 2>/dev/null || true
  ip link del ot-guide-lan 2>/dev/null || true
  ip link del ot-guide-wan 2>/dev/null || true
  nft delete table inet order_terminal 2>/dev/null || true
  rm -f /etc/nftables.d/order-terminal.nft
  rmdir /etc/nftables.d 2>/dev/null || true
  if [ -e "$saved/nftables.conf" ]; then cp -a "$saved/nftables.conf" /etc/nftables.conf; fi
  if [ "$nftables_enabled" != enabled ]; then systemctl disable nftables.service >/dev/null 2>&1 || true; fi
  cp -a "$saved/firebird.conf" "$conf"
  "$root/scripts/configure-server-host.sh" >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The block after <!-- NAME --> in the README: its indented lines, the
# indent taken off, with the test's folders and LAN in place of the README's.
readme_block() {
  awk -v mark="<!-- $1 -->" '
    index($0, mark) && $0 ~ "^ *" mark "$" { on = 1; next }
    on && !seen && /^$/ { next }
    on && !seen { match($0, /^ +/); indent = RLENGTH; seen = 1 }
    on && seen && (substr($0, 1, indent) ~ "^ +$" && length($0) > indent) { print substr($0, indent + 1); next }
    on && seen && /^$/ { print; next }
    on && seen { exit }' "$root/README.md" |
    sed -e "s#/var/lib/firebird/3.0/data/#$work/db/#g" -e "s#/var/backups/firebird#$work/backups#g" \
      -e "s#/root/devazire.fdb#$work/demo/devazire.fdb#g" -e "s#192.168.1.0/24#$lan.0/24#g" \
      -e "s#ORDER_TERMINAL#$account#g"
}
run_block() {
  local text
  text=$(readme_block "$1")
  [ -n "$text" ] || fail "the README has no block $1"
  bash -euo pipefail -c "$text"
}
# The server's tools where the build machine's step puts them.
install -d "$work/sbin"
install -m 755 "$root/scripts/configure-server-host.sh" "$root/scripts/configure-server-firewall.sh" \
  "$root/scripts/create-terminal-account.sh" "$root/scripts/restore-database.sh" "$work/sbin/"
# The terminals' account is a server-wide user: one of the test's own.
account="OT_GUIDE_$$"
account_password="guide-$$"
export PATH="$work/sbin:$PATH"

# A client of the server from a namespace: whether TCP port $3 of address $2 answers.
reaches() { ip netns exec "$1" timeout 5 bash -c "exec 3<>/dev/tcp/$2/$3" 2>/dev/null; }
sql() { isql-fb -q "localhost:$1"; }
orders() {
  sql "$1" <<'EOF'
SET HEADING OFF;
SELECT Z.KOD, P.LOGIN, Z.KOD_SMENA, Z.KOD_MENU, Z.STATUS, Z.DATE_OPEN, Z.TIME_OPEN, Z.SUMMA,
       CAST(Z.MY_INFO AS VARCHAR(2000))
  FROM ZAKAZ Z JOIN PERSON P ON P.KOD = Z.KOD_PERSON ORDER BY Z.KOD;
SELECT KOD, KOD_ZAKAZ, KOD_BLUDO_CALC, KOLVO, CENA FROM ZAKAZ_STR ORDER BY KOD;
EOF
}

step "the server as Debian's package has it: listening on loopback only"
sed -i -E 's/^#(RemoteBindAddress[[:space:]]*=[[:space:]]*localhost).*$/\1/' "$conf"
grep -qE '^RemoteBindAddress[[:space:]]*=[[:space:]]*localhost' "$conf" || echo "RemoteBindAddress = localhost" >>"$conf"
/etc/init.d/firebird3.0 restart >/dev/null
eventually() {
  for _ in $(seq 1 50); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
eventually bash -c "ss -Hltn 'sport = :3050' | grep -qE '(127\.0\.0\.1|\[::1\]):3050'" \
  || fail "the server does not listen on loopback only"

step "a PC on the LAN and a machine outside it"
ip netns add ot-guide-pc
ip link add ot-guide-lan type veth peer name lan0 netns ot-guide-pc
ip addr add "$lan.1/24" dev ot-guide-lan && ip link set ot-guide-lan up
ip -n ot-guide-pc addr add "$lan.2/24" dev lan0 && ip -n ot-guide-pc link set lan0 up && ip -n ot-guide-pc link set lo up
ip netns add ot-guide-out
ip link add ot-guide-wan type veth peer name wan0 netns ot-guide-out
ip addr add "$outside.1/24" dev ot-guide-wan && ip addr add "$outside6::1/64" dev ot-guide-wan nodad && ip link set ot-guide-wan up
ip -n ot-guide-out addr add "$outside.2/24" dev wan0 && ip -n ot-guide-out addr add "$outside6::2/64" dev wan0 nodad
ip -n ot-guide-out link set wan0 up && ip -n ot-guide-out link set lo up
# Some sandboxes give a namespace no path to the machine itself; there the
# guide cannot be followed, and nothing below would say why.
python3 -c 'import socket, time
s = socket.socket(); s.bind(("0.0.0.0", 3052)); s.listen(8); time.sleep(15)' &
probe=$!
eventually bash -c "ss -Hltn 'sport = :3052' | grep -q ." || fail "the probe's listener did not start"
if ! reaches ot-guide-pc "$lan.1" 3052; then
  kill "$probe" 2>/dev/null || true
  echo "restaurant guide test: skipped, a network namespace does not reach this machine here"
  exit 0
fi
kill "$probe" 2>/dev/null || true
reaches ot-guide-pc "$lan.1" 3050 && fail "the PC reached a server that listens on loopback only"

step "the server's steps"
run_block server-install >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "server-install"; }
# The demo café, made on the build machine and copied over.
install -d -o firebird -g firebird -m 770 "$work/demo" "$work/db"
"$build/tools/demo-database" create "$work/demo/devazire.fdb" >/dev/null
run_block server-database || fail "server-database"
run_block server-configure || fail "server-configure"
reaches ot-guide-pc "$lan.1" 3050 || fail "the PC cannot reach the server after configure-server-host.sh"
reaches ot-guide-out "$outside.1" 3050 || fail "the outside machine cannot reach the server at all"
run_block server-firewall || fail "server-firewall"
printf '%s\n' "$account_password" | run_block server-account >/dev/null || fail "server-account"

step "the LAN reaches the server, the outside does not"
reaches ot-guide-pc "$lan.1" 3050 || fail "the PC cannot reach port 3050 through the firewall"
reaches ot-guide-out "$outside.1" 3050 && fail "the outside machine reaches port 3050 over IPv4"
reaches ot-guide-out "$outside6::1" 3050 && fail "the outside machine reaches port 3050 over IPv6"
# Other ports stay as they were: the outside still reaches this machine.
python3 -c 'import socket, time
s = socket.socket(); s.bind(("0.0.0.0", 3051)); s.listen(8); time.sleep(30)' &
listener=$!
eventually reaches ot-guide-out "$outside.1" 3051 || fail "the firewall closed another port too"
kill "$listener" 2>/dev/null || true

step "the PC's steps: the package, the first start, the password, an order over the LAN"
deb=$(ls -t "$build"/order-terminal_*.deb 2>/dev/null | head -n 1 || true)
if [ -z "$deb" ]; then
  (cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls -t "$build"/order-terminal_*.deb | head -n 1)
fi
install -m 644 "$deb" "$work/order-terminal.deb"
# This machine has LibreOffice's headless twin, which excludes the Calc the
# package recommends.
readme_block pc-install | sed -e "s#/root/order-terminal_1.1.7_amd64.deb#$work/order-terminal.deb#" \
  -e "s#apt-get install -y #apt-get install -y --no-install-recommends #" >"$work/pc-install"
[ -s "$work/pc-install" ] || fail "the README has no block pc-install"
DEBIAN_FRONTEND=noninteractive bash -eu "$work/pc-install" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "pc-install"; }
waiter=cafe-guide
useradd -m -s /bin/sh "$waiter"
runtime="/run/user/$(id -u "$waiter")"
install -d -o "$waiter" -g "$waiter" -m 700 "$runtime"
install -d -o "$waiter" -m 700 "$work/robot"
install -m 644 "$build/tests/package/libpackage-robot.so" "$work/robot.so"
# The waiter's session on the PC, headless; the robot works the terminal's
# windows through the plan it is given.
on_pc() {
  ip netns exec ot-guide-pc timeout 120 runuser -u "$waiter" -- env -i HOME="/home/$waiter" USER="$waiter" \
    PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$@"
}
start_terminal() {
  printf '%s\n' "$1" >"$work/robot/plans"
  chown "$waiter" "$work/robot/plans"
  local status=0
  on_pc LD_PRELOAD="$work/robot.so" ROBOT_PLANS="$work/robot/plans" ROBOT_SERVER="$lan.1" \
    ROBOT_DATABASE="$work/db/devazire.fdb" order-terminal || status=$?
  [ ! -e "$work/robot/plans.failed" ] || fail "the robot failed: $(cat "$work/robot/plans.failed")"
  return "$status"
}
status=0
start_terminal settings || status=$?
[ "$status" -eq 1 ] || fail "the first start ended with status $status"
on_pc bash -eu -c "$(readme_block pc-account)" || fail "pc-account"
printf '%s\n' "$account_password" | on_pc bash -eu -c "$(readme_block pc-password)" || fail "pc-password"
start_terminal "order anna 1111" || fail "the terminal on the PC"
orders "$work/db/devazire.fdb" >"$work/orders-pc"
grep -q anna "$work/orders-pc" || fail "the order from the PC is not in the database"
userdel -r "$waiter" 2>/dev/null || true
rm -rf "$runtime"
apt-get purge -y -q order-terminal >>"$work/apt.log" 2>&1 || fail "the package could not be removed"

step "the nightly backup, over loopback behind the firewall"
readme_block backup >"$work/sbin/restaurant-backup"
chmod 755 "$work/sbin/restaurant-backup"
restaurant-backup || fail "the backup"
backup=$(ls "$work"/backups/devazire-*.fbk)
[ "$(stat -c '%U %a' "$work/backups")" = "root 700" ] || fail "the backup folder is $(stat -c '%U %a' "$work/backups")"
[ "$(stat -c '%U %a' "$backup")" = "root 600" ] || fail "the backup is $(stat -c '%U %a' "$backup")"

step "a truncated backup restores nothing"
export RESTAURANT_DATABASE="$work/db/devazire.fdb" RESTAURANT_BACKUPS="$work/backups"
orders "$RESTAURANT_DATABASE" >"$work/orders-before"
# A night whose backup was cut short is the newest.
head -c 50000 "$backup" >"$work/backups/devazire-2999-12-31.fbk"
status=0
run_block restore >"$work/restore.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { cat "$work/restore.log"; fail "the restore of a truncated backup succeeded"; }
grep -q "Nothing restored, the live database is as it was" "$work/restore.log" || { cat "$work/restore.log"; fail "the failed restore did not say why"; }
[ -z "$(ls "$work"/db/devazire-before-restore-* "$work"/db/devazire-restored-* 2>/dev/null)" ] || fail "the failed restore left files: $(ls "$work/db")"
orders "$RESTAURANT_DATABASE" >"$work/orders-after"
diff "$work/orders-before" "$work/orders-after" || fail "the failed restore changed the live database"
rm "$work/backups/devazire-2999-12-31.fbk"

step "two restores in a row"
for _ in 1 2; do
  run_block restore >"$work/restore.log" 2>&1 || { cat "$work/restore.log"; fail "the restore"; }
done
[ "$(ls "$work"/db/devazire-before-restore-*.fdb | wc -l)" -eq 2 ] || fail "the safety copies are $(ls "$work/db")"
orders "$RESTAURANT_DATABASE" >"$work/orders-after"
diff "$work/orders-before" "$work/orders-after" || fail "the restored database holds other orders"

echo "restaurant guide test: passed"
