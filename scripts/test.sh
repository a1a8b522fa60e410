#!/usr/bin/env bash
# Installs what is needed, starts the Firebird server, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
# The tests reach the server over networks of their own, as terminals on a
# restaurant's LAN do, so this machine is set up as the restaurant's server.
scripts/configure-server-host.sh
scripts/start-firebird.sh
. scripts/firebird-credentials.sh

scripts/build.sh "$root/build"
(cd build && ctest -j2 --output-on-failure)

# The Debian package made, installed, run by two ordinary users and removed.
tests/package/installed_package_test.sh "$root/build"
# The README's restaurant guide, its server's and PC's steps as they stand,
# on network namespaces; its backup and restore.
tests/package/restaurant_guide_test.sh "$root/build"

# Any crash the fuzzers find in their bounded run fails the test command.
scripts/fuzz.sh

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
scripts/sanitize.sh
