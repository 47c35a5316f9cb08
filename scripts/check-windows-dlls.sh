#!/usr/bin/env bash
# Checks that Windows programs import only DLLs that Windows itself ships (statically linked C++
# runtime, libgcc and threads). Usage: scripts/check-windows-dlls.sh PROGRAM.exe...
set -euo pipefail

objdump="${OBJDUMP:-x86_64-w64-mingw32-objdump}"
# System DLLs (lower case); the API sets are forwarders that every Windows since 7 has.
system_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
 comdlg32.dll comctl32.dll imm32.dll winspool.drv msvcrt.dll ucrtbase.dll ws2_32.dll bcrypt.dll
 shlwapi.dll version.dll uxtheme.dll ntdll.dll "

status=0
for program in "$@"; do
    dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | tr -d '\r')
    if [ -z "$dlls" ]; then
        echo "$program: no imports found (not a Windows program?)" >&2
        status=1
        continue
    fi
    for dll in $dlls; do
        case "$dll" in
            api-ms-win-*) continue ;;
        esac
        if [[ "$system_dlls" != *" $dll "* ]]; then
            echo "$program imports $dll, which Windows does not ship" >&2
            status=1
        fi
    done
    echo "$(basename "$program"): $(echo $dlls)"
done
exit $status
