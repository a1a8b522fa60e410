#!/usr/bin/env bash
# Puts a nightly backup of the restaurant database in place of the live one,
# on the restaurant's database server, as root, with every terminal closed:
#
#   restore-database.sh               the newest backup
#   restore-database.sh BACKUP.fbk    that one
#
# The backup is restored beside the live database and checked (gbak's own
# result, the database online, gfix's full validation, its orders counted)
# before anything else happens; when any of it fails, the live database is
# left as it was and the script says why. Otherwise the live database is
# shut down and set aside under a dated name, which no later restore
# overwrites, and the restored one takes its place.
#
# RESTAURANT_DATABASE and RESTAURANT_BACKUPS name another database and
# backup folder than the README's.
set -euo pipefail
umask 077

live=${RESTAURANT_DATABASE:-/var/lib/firebird/3.0/data/devazire.fdb}
backups=${RESTAURANT_BACKUPS:-/var/backups/firebird}
name=$(basename "$live" .fdb)
data=$(dirname "$live")

refuse() {
  echo "Nothing restored, the live database is as it was: $*" >&2
  exit 1
}

if [ $# -gt 0 ]; then
  backup=$1
else
  backup=$(ls "$backups/$name"-*.fbk 2>/dev/null | tail -n 1 || true)
  [ -n "$backup" ] || refuse "no backup $backups/$name-*.fbk"
fi
[ -r "$backup" ] || refuse "cannot read $backup"
[ -e "$live" ] || refuse "no live database $live"

if [ -z "${ISC_USER:-}" ] || [ -z "${ISC_PASSWORD:-}" ]; then
  . /etc/firebird/3.0/SYSDBA.password
fi
export ISC_USER ISC_PASSWORD

sql() { isql-fb -q "localhost:$1" 2>&1; }
# One number a select yields, or nothing when it failed.
number() { sql "$1" <<<"SET HEADING OFF; $2;" | tr -d ' \n' | grep -xE '[0-9]+' || true; }

stamp=$(date +%F-%H%M%S)
restored="$data/$name-restored-$stamp.fdb"
aside="$data/$name-before-restore-$stamp.fdb"
n=1
while [ -e "$restored" ] || [ -e "$aside" ]; do
  n=$((n + 1))
  restored="$data/$name-restored-$stamp-$n.fdb"
  aside="$data/$name-before-restore-$stamp-$n.fdb"
done

others=$(number "$live" "SELECT COUNT(*) FROM MON\$ATTACHMENTS WHERE MON\$SYSTEM_FLAG = 0 AND MON\$ATTACHMENT_ID <> CURRENT_CONNECTION")
[ -n "$others" ] || refuse "the live database $live cannot be opened"
[ "$others" -eq 0 ] || refuse "$others connections to $live are open: close every terminal first"

# A half-made copy goes whatever happens below.
log=$(mktemp)
cleanup() { rm -f "$restored" "$log"; }
trap cleanup EXIT

echo "Restoring $backup"
# No terminal: gbak asks for the next volume of a backup cut short.
if ! gbak -c "$backup" "localhost:$restored" </dev/null >"$log" 2>&1; then
  cat "$log" >&2
  refuse "gbak could not restore $backup"
fi
[ "$(number "$restored" "SELECT MON\$SHUTDOWN_MODE FROM MON\$DATABASE")" = 0 ] \
  || refuse "the restored database is not online (a restore that stopped half-way)"
validation=$(gfix -v -full "localhost:$restored" 2>&1) || refuse "gfix found the restored database damaged: $validation"
[ -z "$validation" ] || refuse "gfix found the restored database damaged: $validation"
orders=$(number "$restored" "SELECT COUNT(*) FROM ZAKAZ")
[ -n "$orders" ] || refuse "the restored database has no order table"
echo "The restored database is sound and holds $orders orders"

# No terminal can attach to the live database while it is set aside.
gfix -shut full -force 0 "localhost:$live"
if ! mv "$live" "$aside"; then
  gfix -online "localhost:$live"
  refuse "the live database could not be set aside"
fi
if ! mv "$restored" "$live"; then
  mv "$aside" "$live"
  gfix -online "localhost:$live"
  refuse "the restored database could not take the live one's place"
fi
trap - EXIT
rm -f "$log"
echo "Restored: $live now holds the backup $backup"
echo "The database as it was is kept, shut down, as $aside (gfix -online opens it)"
