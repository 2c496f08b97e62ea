#!/usr/bin/env bash
# Dependencies point downward only. The layer order is read from docs/architecture.md's "layers" block;
# every #include "..." in platform/, engine/ and src/ may name its own layer or one below it.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0
report() { echo "layering: $1"; echo "$2"; status=1; }

hits=$(grep -rnE '#include\s*[<"](SDL|GL/|EGL/|AL/|unistd\.h|sys/|dirent\.h|fcntl\.h|pthread\.h)' engine src 2>/dev/null)
[ -n "$hits" ] && report "system headers outside platform/:" "$hits"

order=$(awk '/^```layers/{on=1; next} /^```/{on=0} on' docs/architecture.md)
[ -z "$order" ] && { echo "layering: no layers block in docs/architecture.md"; exit 2; }

hits=$(grep -rnE '^\s*#\s*include\s*"[^"]+"' platform engine src 2>/dev/null | awk -v order="$order" '
    BEGIN {
        n = split(order, lines, "\n")
        for (i = 1; i <= n; ++i) {
            m = split(lines[i], folders, /[ \t]+/)
            for (j = 1; j <= m; ++j) if (folders[j] != "") level[folders[j]] = i
        }
    }
    # The layer of a path: its longest listed prefix; -1 when no listed folder holds it.
    function layer(path,    best, len, f) {
        best = -1; len = 0
        for (f in level)
            if ((index(path, f "/") == 1 || path == f) && length(f) > len) { best = level[f]; len = length(f) }
        return best
    }
    {
        split($0, parts, ":"); file = parts[1]; line = parts[2]
        match($0, /"[^"]+"/); target = substr($0, RSTART + 1, RLENGTH - 2)
        if (target !~ /\//) next                       # a header beside the file
        from = layer(file); to = layer(target)
        if (from < 0) { print file ":" line ": folder not in the layer order"; next }
        if (to < 0) next                               # not one of ours (a system or library header)
        if (to > from) print file ":" line ": includes " target " from a layer above"
    }')
[ -n "$hits" ] && report "includes that point upward:" "$hits"
exit $status
