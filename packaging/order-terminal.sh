#!/bin/sh
# Starts the terminal from this user's own program folder. The terminal keeps
# its settings files and local tables in the folder it was started from,
# which the installed folder under /usr is not (it is not writable), and two
# users of one PC must not share an order being composed or a password file.
# The folder is made at the first start and holds a link to the installed
# program; the terminal takes the folder of the link as its own.
set -eu
program=/usr/lib/order-terminal/order-terminal
folder="${XDG_DATA_HOME:-$HOME/.local/share}/order-terminal"

# Readable by this user only: psw.txt lies in it.
[ -d "$folder" ] || mkdir -p -m 700 "$folder"
[ "$(readlink "$folder/order-terminal" || true)" = "$program" ] || ln -sfn "$program" "$folder/order-terminal"
exec "$folder/order-terminal"
