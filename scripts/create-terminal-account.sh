#!/usr/bin/env bash
# Gives the terminals of a restaurant a database account of their own, with
# only the rights the terminal uses, in place of SYSDBA, whose password
# opens the whole restaurant database. On the restaurant's database server,
# as root (the SYSDBA password comes from /etc/firebird/3.0/SYSDBA.password,
# or ISC_USER and ISC_PASSWORD):
#
#   create-terminal-account.sh DATABASE [USER [ROLE]]
#
# The account's password is one line of standard input. USER (a server-wide
# Firebird user) is ORDER_TERMINAL and ROLE TERMINAL_ROLE unless named. The
# role holds the rights below in DATABASE, ADD_ZAKAZ_STR those of its own
# body, and the user is granted the role. Safe to run again: the user's
# password is set anew and the grants stay as they were.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  echo "usage: create-terminal-account.sh DATABASE [USER [ROLE]]   (the password on standard input)" >&2
  exit 2
fi
database=$1
user=${2:-ORDER_TERMINAL}
role=${3:-TERMINAL_ROLE}
for name in "$user" "$role"; do
  [[ "$name" =~ ^[A-Z][A-Z0-9_]{0,30}$ ]] || { echo "create-terminal-account.sh: $name: capital Latin letters, digits and _ only" >&2; exit 2; }
done
[ "$user" != "$role" ] || { echo "create-terminal-account.sh: the user and the role need names of their own" >&2; exit 2; }

if [ -t 0 ]; then
  printf 'Пароль учётной записи %s: ' "$user" >&2
  read -rs password
  echo >&2
else
  IFS= read -r password || true
fi
[ -n "$password" ] || { echo "create-terminal-account.sh: no password on standard input" >&2; exit 2; }
# In SQL a quote is written twice.
quoted=${password//\'/\'\'}

if [ -z "${ISC_USER:-}" ] || [ -z "${ISC_PASSWORD:-}" ]; then
  . /etc/firebird/3.0/SYSDBA.password
fi
export ISC_USER ISC_PASSWORD

# The rights, each with the statement of the terminal that needs it.
isql-fb -q -b "localhost:$database" <<EOF
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB\$ROLES WHERE RDB\$ROLE_NAME = '$role')) THEN
    EXECUTE STATEMENT 'CREATE ROLE $role';
END^
SET TERM ; ^
COMMIT;
CREATE OR ALTER USER $user PASSWORD '$quoted' USING PLUGIN Srp;
-- SELECT MAX(NUMBER_VER) FROM MY_VERSION
GRANT SELECT ON MY_VERSION TO ROLE $role;
-- the menu cache, the tile statements and the shift checks: MENU_STR,
-- SPISOK_MENU and SMENA joined; SELECT KOD[, KOD_MENU] FROM SMENA WHERE STATUS < 10
GRANT SELECT ON MENU_STR TO ROLE $role;
GRANT SELECT ON SPISOK_MENU TO ROLE $role;
GRANT SELECT ON SMENA TO ROLE $role;
-- SELECT * FROM PERSON
GRANT SELECT ON PERSON TO ROLE $role;
-- the layout switch, the tile statements, the section names
GRANT SELECT ON MY_PARAM TO ROLE $role;
-- SELECT GEN_ID(MY_GEN, 1) FROM RDB\$DATABASE
GRANT USAGE ON GENERATOR MY_GEN TO ROLE $role;
-- INSERT INTO ZAKAZ (...) VALUES (...); SELECT KOD FROM ZAKAZ WHERE KOD = :KD
-- after a lost reply; the status's SELECT ... KASSA FROM ZAKAZ
GRANT SELECT, INSERT ON ZAKAZ TO ROLE $role;
-- INSERT INTO ZAKAZ_STR (...) VALUES (...); KASSA sums the lines
GRANT SELECT, INSERT ON ZAKAZ_STR TO ROLE $role;
-- EXECUTE PROCEDURE ADD_ZAKAZ_STR(:KOD)
GRANT EXECUTE ON PROCEDURE ADD_ZAKAZ_STR TO ROLE $role;
-- ADD_ZAKAZ_STR's own body: it prices the line from the order's menu
GRANT SELECT, UPDATE ON ZAKAZ_STR TO PROCEDURE ADD_ZAKAZ_STR;
GRANT SELECT ON ZAKAZ TO PROCEDURE ADD_ZAKAZ_STR;
GRANT SELECT ON MENU_STR TO PROCEDURE ADD_ZAKAZ_STR;
GRANT USAGE ON EXCEPTION ZAKAZ_STR_UNKNOWN TO PROCEDURE ADD_ZAKAZ_STR;
GRANT $role TO USER $user;
COMMIT;
EOF
echo "The terminals' account $user with the role $role has the terminal's rights in $database"
