#!/usr/bin/env bash
# Dependencies point downward only: src -> engine -> platform -> system libraries.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0
report() { echo "layering: $1"; echo "$2"; status=1; }

hits=$(grep -rnE '#include\s*[<"](SDL|GL/|EGL/|AL/|unistd\.h|sys/|dirent\.h|fcntl\.h|pthread\.h)' engine src 2>/dev/null)
[ -n "$hits" ] && report "system headers outside platform/:" "$hits"
hits=$(grep -rn '#include "src/' engine platform 2>/dev/null)
[ -n "$hits" ] && report "engine or platform includes the game:" "$hits"
hits=$(grep -rn '#include "engine/' platform 2>/dev/null)
[ -n "$hits" ] && report "platform includes the engine:" "$hits"
exit $status
