#!/bin/sh
# scripts/install-deps against stand-ins for dpkg-query, apt-get, sudo and id, so that no
# package is touched: what it asks for, how (root or sudo), and that it is silent and
# offline when everything is installed.
#   install_deps_test.sh PATH/TO/install-deps
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
failures=0

# dpkg-query reports every package installed except those named in $MISSING.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for arg; do
    case "$arg" in -*) continue ;; esac
    case " $MISSING " in *" $arg "*) ;; *) echo "ii $arg" ;; esac
done
EOF
# apt-get and sudo only note how they were called, in the same log as the script's output.
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "APT-GET $*" >>"$LOG"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
echo "SUDO $*" >>"$LOG"
"$@"
EOF
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
echo "$UID_FOR_TEST"
EOF
chmod +x "$work/bin/"*

# run NAME UID MISSING [ARGS]: runs the script; its output and the calls land in $work/NAME.
run() {
    name=$1 uid=$2 missing=$3
    shift 3
    : >"$work/$name"
    LOG="$work/$name" MISSING="$missing" UID_FOR_TEST="$uid" PATH="$work/bin:$PATH" \
        sh "$script" "$@" >>"$work/$name" 2>&1
    echo $? >"$work/$name.rc"
}
expect() {
    name=$1 what=$2
    shift 2
    if ! "$@"; then
        echo "FAILED: $name: $what"
        sed 's/^/    /' "$work/$name"
        failures=$((failures + 1))
    fi
}
rc() { [ "$(cat "$work/$1.rc")" = "$2" ]; }
has() { grep -q -- "$2" "$work/$1"; }
empty() { [ ! -s "$work/$1" ]; }

# Everything there: nothing said, apt-get never called (so no network needed).
run present 1000 "" --tests
expect present "exit 0" rc present 0
expect present "silent, no apt-get" empty present

# A test package missing matters only with --tests.
run build-only 1000 "tmux"
expect build-only "tmux is not a build package" empty build-only
run tests-set 0 "tmux libgtest-dev" --tests
expect tests-set "exit 0" rc tests-set 0
expect tests-set "update first" has tests-set "^APT-GET -o DPkg::Lock::Timeout=600 update"
expect tests-set "installs just the missing ones" \
    has tests-set "^APT-GET .* install -y .* libgtest-dev tmux\$\|^APT-GET .* install -y .* tmux libgtest-dev\$"
expect tests-set "as root, no sudo" sh -c "! grep -q SUDO '$work/tests-set'"

# Not root: says that sudo may ask for the password before sudo runs.
run sudo 1000 "cmake"
expect sudo "exit 0" rc sudo 0
expect sudo "installs through sudo" has sudo "^SUDO env DEBIAN_FRONTEND=noninteractive apt-get .* install .* cmake\$"
expect sudo "warns before asking" \
    sh -c "grep -n 'sudo may ask for your password' '$work/sudo' | cut -d: -f1 | head -1 |
           { read -r said && first=\$(grep -n '^SUDO' '$work/sudo' | cut -d: -f1 | head -1) &&
             [ \"\$said\" -lt \"\$first\" ]; }"

# Not root and no sudo: says how to run it, installs nothing. The PATH holds only the
# stand-ins and the real sed and tr, so no sudo can be found.
mkdir "$work/nosudo-bin"
for tool in dpkg-query apt-get id; do ln -s "$work/bin/$tool" "$work/nosudo-bin/$tool"; done
for tool in sed tr; do ln -s "$(command -v $tool)" "$work/nosudo-bin/$tool"; done
: >"$work/nosudo"
LOG="$work/nosudo" MISSING="make" UID_FOR_TEST=1000 PATH="$work/nosudo-bin" \
    /bin/sh "$script" >>"$work/nosudo" 2>&1
echo $? >"$work/nosudo.rc"
expect nosudo "exit 1" rc nosudo 1
expect nosudo "names the missing package and su" has nosudo "missing make; run this as root: su -c"
expect nosudo "no apt-get" sh -c "! grep -q APT-GET '$work/nosudo'"

run bad 0 "" --frobnicate
expect bad "unknown argument is exit 2" rc bad 2

if [ "$failures" -eq 0 ]; then
    echo "install-deps: all cases passed"
fi
exit "$failures"
