#!/usr/bin/env bash
# The Debian package as a café's PC gets it: made by cpack from the build
# folder, installed with apt-get, run by two ordinary users from folders of
# their own against a demo database on the local server, connected as the
# terminals' own database account that scripts/create-terminal-account.sh
# makes there, then removed. The
# installed terminal is worked through its real windows, headless, by a
# robot loaded into it (robot.cpp).
#
#   tests/package/installed_package_test.sh <build folder>
#
# It installs and removes a package and adds two users for a while, so it
# runs as root only.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "installed package test: skipped, it installs a package and needs root"
  exit 0
fi
. "$root/scripts/firebird-credentials.sh"

users=(cafe-till1 cafe-till2)
work=$(mktemp -d /tmp/package-test.XXXXXX)
chmod 755 "$work"

fail() {
  echo "installed package test FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }

remove_users() {
  for user in "${users[@]}"; do
    if id "$user" >/dev/null 2>&1; then
      pkill -KILL -u "$user" 2>/dev/null || true
      rm -rf "/run/user/$(id -u "$user")"
      userdel -r "$user" 2>/dev/null || true
    fi
  done
}
# The terminals' own database account, a server-wide user: one of the test's own.
account="OT_PACKAGE_$$"
account_password="terminal-$$"
cleanup() {
  remove_users
  if [ -e "${database:-}" ]; then
    echo "DROP USER $account; COMMIT;" | isql-fb -q "localhost:$database" >/dev/null 2>&1 || true
  fi
  if dpkg-query -W -f='${Status}' order-terminal 2>/dev/null | grep -q installed; then
    apt-get purge -y -q order-terminal >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Names anywhere on this machine that carry the program's name: after the
# package is gone, none may have come that was not there before.
traces() {
  find / -xdev \( -path /proc -o -path /sys -o -path "$root" -o -path "$build" -o -path "$work" \) -prune \
    -o -iname '*order?terminal*' -print 2>/dev/null | sort
}

# The database, as SYSDBA; the account comes from the environment.
sql() { isql-fb -q "localhost:$1"; }
logins() {
  sql "$1" <<'EOF' | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
SET HEADING OFF;
SELECT P.LOGIN FROM ZAKAZ Z JOIN PERSON P ON P.KOD = Z.KOD_PERSON ORDER BY P.LOGIN;
EOF
}

remove_users
before=$(traces)

step "the package"
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls -t "$build"/order-terminal_*.deb | head -n 1)
cp "$deb" "$work/"
deb="$work/$(basename "$deb")"
chmod 644 "$deb"
export DEBIAN_FRONTEND=noninteractive
# Without LibreOffice Calc, which the package recommends: the tests have its
# headless twin, which excludes it.
apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
dpkg -L order-terminal >"$work/files"
program=/usr/lib/order-terminal/order-terminal
[ -x "$program" ] && [ -x /usr/bin/order-terminal ] && [ -x /usr/bin/order-terminal-autostart ] \
  && [ -e /usr/share/applications/order-terminal.desktop ] || fail "the package lacks a file:
$(cat "$work/files")"
# The menu entry and the login entry as desktops read them.
desktop-file-validate /usr/share/applications/order-terminal.desktop /etc/xdg/autostart/order-terminal.desktop \
  || fail "a desktop entry is not valid"

step "a demo database made by the installed demo-database"
install -d -o firebird -g firebird -m 770 "$work/db"
database="$work/db/devazire.fdb"
/usr/lib/order-terminal/demo-database create "$database" >/dev/null
# The users connect as the terminals' own account, with only the terminal's rights.
printf '%s\n' "$account_password" | "$root/scripts/create-terminal-account.sh" "$database" "$account" TERMINAL_ROLE >/dev/null

cp "$build/tests/package/libpackage-robot.so" "$work/robot.so"
chmod 644 "$work/robot.so"

for user in "${users[@]}"; do
  useradd -m -s /bin/sh "$user"
  # The runtime folder the desktop's login makes, and removes at logout.
  install -d -o "$user" -g "$user" -m 700 "/run/user/$(id -u "$user")"
done

# Runs a command as the user would in a desktop session, headless, for at
# most $limit seconds.
as_user() {
  local user=$1
  shift
  timeout "${limit:-60}" runuser -u "$user" -- env -i HOME="/home/$user" USER="$user" LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin \
    XDG_RUNTIME_DIR="/run/user/$(id -u "$user")" QT_QPA_PLATFORM=offscreen "$@"
}
# The terminal's starts, each worked through the plan of one line of the
# user's plans file; a robot that failed fails the test, even where a loop
# started the terminal again after it.
with_robot() {
  local user=$1
  shift
  local status=0
  as_user "$user" LD_PRELOAD="$work/robot.so" ROBOT_PLANS="$(plans_of "$user")" ROBOT_SERVER=127.0.0.1 \
    ROBOT_DATABASE="$database" "$@" || status=$?
  [ ! -e "$(plans_of "$user").failed" ] || fail "the robot failed: $(cat "$(plans_of "$user").failed")"
  return "$status"
}
plans_of() { echo "$work/robot-$1/plans"; }
plans() {
  local user=$1
  shift
  install -d -o "$user" -m 700 "$work/robot-$user"
  printf '%s\n' "$@" >"$(plans_of "$user")"
  chown "$user" "$(plans_of "$user")"
}
# The account and its password in the user's folder, by the installed psw-tool.
password_file() {
  as_user "$1" /usr/lib/order-terminal/psw-tool account "$2/Account.txt" "$account" TERMINAL_ROLE
  printf '%s\n' "$account_password" | as_user "$1" /usr/lib/order-terminal/psw-tool write "$2/psw.txt"
}
expect_file() {
  [ "$(cat "$1")" = "$2" ] || fail "$1 holds «$(cat "$1")», not «$2»"
}

first=${users[0]}
folder1="/home/$first/.local/share/order-terminal"
step "$first: the first start makes the folder and takes the connection settings"
plans "$first" settings
status=0
limit=120 with_robot "$first" order-terminal || status=$?
# Saved settings end the program, and not through the exit button.
[ "$status" -eq 1 ] || fail "the first start ended with status $status"
[ "$(stat -c '%U %a' "$folder1")" = "$first 700" ] || fail "$folder1 is $(stat -c '%U %a' "$folder1")"
[ "$(readlink "$folder1/order-terminal")" = "$program" ] || fail "no link to the program in $folder1"
expect_file "$folder1/Net.txt" "$(printf 'Net-IP\r\n127.0.0.1:%s\r' "$database")"
for file in Kassa.dbf Menu.dbf; do
  [ "$(stat -c %U "$folder1/$file")" = "$first" ] || fail "$folder1/$file is missing or not the user's"
done

step "$first: psw.txt by psw-tool, then an order sent and the exit button"
password_file "$first" "$folder1"
plans "$first" "order anna 1111"
status=0
limit=120 with_robot "$first" order-terminal || status=$?
[ "$status" -eq 0 ] || fail "the terminal ended with status $status"
expect_file "$folder1/Name.txt" "$(printf 'anna\r')"
[ "$(logins "$database")" = anna ] || fail "the database holds the orders of «$(logins "$database")»"

second=${users[1]}
folder2="/home/$second/.local/share/order-terminal"
step "$second: started on login, and again after any end but the exit button"
as_user "$second" order-terminal-autostart on >/dev/null
password_file "$second" "$folder2"
# Saved settings, then a crash, each end followed by a new start; the exit
# button ends the run.
plans "$second" settings crash "order boris 2222"
status=0
limit=200 with_robot "$second" order-terminal-autostart run || status=$?
[ "$status" -eq 0 ] || fail "the start on login ended with status $status"
[ -z "$(tr -d '\n' <"$(plans_of "$second")")" ] || fail "starts left undone: $(cat "$(plans_of "$second")")"
expect_file "$folder2/Name.txt" "$(printf 'boris\r')"
expect_file "$folder1/Name.txt" "$(printf 'anna\r')"
[ "$(logins "$database")" = "anna boris" ] || fail "the database holds the orders of «$(logins "$database")»"
# Turned off, the login's start does nothing.
as_user "$second" order-terminal-autostart off >/dev/null
plans "$second" "order boris 2222"
limit=20 with_robot "$second" order-terminal-autostart run || fail "the start on login, turned off, failed"
[ "$(cat "$(plans_of "$second")")" = "order boris 2222" ] || fail "the start on login, turned off, started the terminal"

step "the package removed"
pgrep -u "${users[0]},${users[1]}" >/dev/null && fail "a process of the test users still runs"
apt-get remove -y -q order-terminal >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
dpkg-query -W -f='${Status}' order-terminal 2>/dev/null | grep -q ' installed' && fail "the package is still installed"
while read -r path; do
  [ -d "$path" ] || [ ! -e "$path" ] || fail "$path stayed behind"
done <"$work/files"
# The desktop's logout removes the runtime folders.
for user in "${users[@]}"; do
  rm -rf "/run/user/$(id -u "$user")"
done
after=$(traces)
left=$(comm -13 <(echo "$before") <(echo "$after") | grep -v -e "^$folder1\$" -e "^$folder2\$" -e "^$folder1/" -e "^$folder2/" || true)
[ -z "$left" ] || fail "left behind: $left"
for file in Net.txt psw.txt Account.txt Name.txt Kassa.dbf Menu.dbf; do
  [ -e "$folder1/$file" ] && [ -e "$folder2/$file" ] || fail "the users' folders lost $file"
done

echo "installed package test: passed"
