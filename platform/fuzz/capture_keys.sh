#!/usr/bin/env bash
# Writes the key decoder's seeds: the bytes that terminals send for the keys the programs
# use. tmux's are captured from a real tmux pane (send-keys into a raw-mode reader); xterm's,
# rxvt's and the Linux console's come from their terminfo entries (infocmp), which is what
# those terminals send. Run again only to refresh platform/fuzz/corpus/key_decoder/.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/key_decoder"
mkdir -p "$out"

# Every key capability of a terminfo entry, in its escaped form, decoded to bytes.
from_terminfo() {
    infocmp -x -1 -q "$1" | sed -n 's/^\t\(k[A-Za-z0-9]*\)=\(.*\),$/\2/p' |
        while IFS= read -r value; do printf '%b' "$(printf '%s' "$value" |
            sed 's/\\E/\\033/g; s/\^\[/\\033/g; s/\^?/\\177/g; s/\^H/\\010/g; s/\^I/\\011/g; s/\^M/\\015/g; s/\\,/,/g')"; done
}
for term in xterm xterm-256color linux rxvt-unicode screen; do
    from_terminfo "$term" >"$out/terminfo-$term"
done

# tmux: the keys sent into a pane whose program copies raw input to a file.
capture="$(mktemp -d)"
trap 'tmux -L keyseeds kill-server 2>/dev/null || true; rm -rf "$capture"' EXIT
tmux -L keyseeds -f /dev/null new-session -d -x 80 -y 25 \
    "stty raw -echo; exec cat > '$capture/keys'"
sleep 0.5
for key in Up Down Left Right Home End PageUp PageDown IC DC F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 \
    F11 F12 C-Up C-Left C-Right C-Home C-End C-PageUp C-PageDown S-F1 C-F2 M-F3 M-a M-x M-1 \
    M-9 BTab Enter Escape BSpace Tab C-c; do
    tmux -L keyseeds send-keys "$key"
    sleep 0.05
done
tmux -L keyseeds send-keys -l 'qm ÅÄÖ åäö'
sleep 0.5
cp "$capture/keys" "$out/tmux-captured"
ls -l "$out"
