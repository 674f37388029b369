#!/bin/sh
# Makes the demo setup of voltary under BUILD/demo and the launcher BUILD/bin/voltary-demo:
# drive A: is a small sample disk (directories, files, archives made by the archivers
# that are installed, a GIF picture), drive C: holds the catalogs; colours and delays on.
# Each run starts the demo afresh.
set -eu

build=$(cd "${1:?usage: make-demo.sh BUILD-DIRECTORY}" && pwd)
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo/config/voltary" "$demo/disk" "$demo/catalogs" "$build/bin"

# The platform and the cataloguer's configuration record.
cat > "$demo/config/voltary/dos.conf" <<CONF
memory = 600000
sound = on
delays = on

[drives]
A = $demo/disk
C = $demo/catalogs

[labels]
A = DEMODISK1

[printers]
LPT1 = $demo/catalogs/LPT1.PRN
LPT2 = $demo/catalogs/LPT2.PRN
CONF
cat > "$demo/config/voltary/voltary.conf" <<'CONF'
colourDisplay = 1
catalogDirectory = C:\
CONF

# The sample disk.
disk="$demo/disk"
mkdir -p "$disk/DOCS/NOTES" "$disk/GAMES" "$disk/PICS" "$disk/ARCHIVES" "$disk/SRC"
printf 'Sample disk for the voltary demo.\r\n' > "$disk/README.TXT"
printf 'How to use the programs on this disk.\r\n' > "$disk/DOCS/MANUAL.TXT"
printf 'Buy more diskettes.\r\n' > "$disk/DOCS/NOTES/TODO.TXT"
printf 'MZ' > "$disk/GAMES/TETRIS.EXE"
head -c 4096 /dev/zero >> "$disk/GAMES/TETRIS.EXE"
printf '10 PRINT "HELLO"\r\n20 GOTO 10\r\n' > "$disk/GAMES/HELLO.BAS"
printf '#include <stdio.h>\nint main(void) { puts("hi"); return 0; }\n' > "$disk/SRC/HI.C"
printf '@ECHO OFF\r\nVOLTARY /NS\r\n' > "$disk/AUTOEXEC.BAT"

# A GIF of 320 x 200 (one pixel drawn), written byte by byte.
printf 'GIF89a\100\001\310\000\200\000\000\000\000\000\377\377\377' > "$disk/PICS/LOGO.GIF"
printf '\054\000\000\000\000\001\000\001\000\000\002\002\104\001\000\073' >> "$disk/PICS/LOGO.GIF"

# DOS-era dates, so that the listings look the part; set before the archives are made, so
# that their members carry them too.
era_dates() {
    find "$disk" -type f -exec touch -d '1994-03-15 10:30:00' {} +
    touch -d '1991-07-04 09:15:00' "$disk/GAMES/TETRIS.EXE" "$disk/GAMES/HELLO.BAS"
}
era_dates

# Archives by the real tools that are installed.
(
    cd "$disk"
    if command -v zip >/dev/null 2>&1; then
        echo "Demo documents" | zip -q -z ARCHIVES/DOCS.ZIP README.TXT DOCS/MANUAL.TXT DOCS/NOTES/TODO.TXT
    fi
    if command -v lha >/dev/null 2>&1; then
        (cd GAMES && lha aq ../ARCHIVES/GAMES.LZH TETRIS.EXE HELLO.BAS)
    fi
    if command -v arc >/dev/null 2>&1; then
        (cd SRC && arc a ../ARCHIVES/SOURCES.ARC HI.C >/dev/null && chmod 644 ../ARCHIVES/SOURCES.ARC)
    fi
)

# The archives themselves dated like the rest of the disk.
era_dates

# Archives of today, of the files as dated above: tar and gzip are on every Linux system.
(
    cd "$disk"
    tar czf ARCHIVES/BACKUP.TGZ README.TXT DOCS SRC
    if command -v 7z >/dev/null 2>&1; then
        (cd GAMES && 7z a -bd ../ARCHIVES/GAMES.7Z TETRIS.EXE HELLO.BAS >/dev/null)
    fi
    find ARCHIVES -type f \( -name '*.TGZ' -o -name '*.7Z' \) -exec touch -d '2024-05-01 12:00:00' {} +
)

# A second, empty catalog beside the default one, for the catalog list.
: > "$demo/catalogs/GAMES.SUM"
: > "$demo/catalogs/GAMES.DTA"

# The launcher: the demo configuration, the catalogs folder as the current directory.
cat > "$build/bin/voltary-demo" <<LAUNCH
#!/bin/sh
export XDG_CONFIG_HOME='$demo/config'
cd '$demo/catalogs' || exit 1
exec '$build/bin/voltary' "\$@"
LAUNCH
chmod +x "$build/bin/voltary-demo"
echo "Demo ready: $build/bin/voltary-demo"
