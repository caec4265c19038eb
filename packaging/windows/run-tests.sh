#!/usr/bin/env bash
# Runs every test program of the Windows build under wine and prints one line per program and
# a total. Usage: run-tests.sh BUILD_DIR QT_PREFIX RUNTIME_DLL...
#
# Each program runs with the environment CTest gives it, its results written to a file (wine
# loses console output that goes to a pipe), and the command-line tests run quillmark.com, the
# console twin. wine-exceptions.txt names the test functions that cannot hold under wine, each
# with its reason: they run like the others, and their failures are shown as expected there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
qt="$2"
shift 2
results="$build/wine-results"
rm -rf "$results"
mkdir -p "$results"

# wine draws every window through an X display, where Windows always has its desktop: the run
# has a virtual display of its own (the tests' own windows are drawn offscreen, as CTest has
# them; the program started without arguments opens its real window there).
if [ -z "${QUILLMARK_WINE_DISPLAY:-}" ]; then
    exec env QUILLMARK_WINE_DISPLAY=1 xvfb-run -a "$0" "$build" "$qt" "$@"
fi

export WINEPREFIX="${WINEPREFIX:-$(dirname "$build")/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no .NET or browser engine installs
export WINEARCH=win64
# A wine server started without a display makes no window for as long as it runs: this prefix's
# own server starts anew on the display above.
wineserver -k 2>/dev/null || true
wineserver -w
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "[wine] making the wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
fi
# wine hands no QT_* variable of this side to its programs: what Qt is to read from the
# environment goes into the prefix's own for the time of the run. The tests' windows are drawn
# on the offscreen platform, as CTest has them, with the CJK font the Linux build installs.
setWineVariable() { wine reg add 'HKCU\Environment' /v "$1" /d "$2" /f >/dev/null 2>&1; }
dropWineVariable() { wine reg delete 'HKCU\Environment' /v "$1" /f >/dev/null 2>&1 || true; }
setWineVariable QT_QPA_PLATFORM offscreen
setWineVariable QT_QPA_FONTDIR "$(winepath -w /usr/share/fonts/truetype/wqy)"
trap 'dropWineVariable QT_QPA_PLATFORM; dropWineVariable QT_QPA_FONTDIR' EXIT

windowsPath() { winepath -w "$1" 2>/dev/null; }

# The runtime libraries and plugins are found where they were built.
dllFolders=("$qt/bin")
for dll in "$@"; do dllFolders+=("$(dirname "$dll")"); done
winePath=""
for folder in $(printf '%s\n' "${dllFolders[@]}" | sort -u); do
    winePath+="$(windowsPath "$folder");"
done
export WINEPATH="$winePath"
export QT_PLUGIN_PATH="$(windowsPath "$qt/plugins")"
executable="$(windowsPath "$build/quillmark.com")"
# The installer's test (tests/windows/tst_installer) takes both as Windows paths.
for variable in QUILLMARK_INSTALLER QUILLMARK_WINDOWS_FOLDER; do
    [ -z "${!variable:-}" ] || export "$variable=$(windowsPath "${!variable}")"
done
# Every file operation under wine goes through its server, some milliseconds each: the tests of
# very large folders (32 769 and 40 000 files) would outlast a test's 300 s there. They make
# fewer files (tests/support/manyfiles.h); the Linux run keeps the full count.
export QUILLMARK_TEST_FILE_COUNT=4000
export QUILLMARK_TEST_FILE_COUNT_REASON="wine, where every file operation goes through its server, makes and renames files too slowly for the full count within a test's time"
echo "[wine] tests of very large folders make at most $QUILLMARK_TEST_FILE_COUNT files: $QUILLMARK_TEST_FILE_COUNT_REASON"

(cd "$build" && ctest --show-only=json-v1) >"$results/tests.json"
# QUILLMARK_WINE_JOBS programs at a time (default: one per processor).
export QUILLMARK_WINE_JOBS="${QUILLMARK_WINE_JOBS:-$(nproc)}"
echo "[wine] running the test programs, $QUILLMARK_WINE_JOBS at a time; results in $results"
python3 - "$results" "$here/wine-exceptions.txt" "$executable" <<'EOF'
import concurrent.futures, json, os, pathlib, re, subprocess, sys, time
results, exceptionsFile = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
executable = sys.argv[3]

def windowsPath(path):
    return subprocess.run(["winepath", "-w", str(path)], capture_output=True, text=True,
                          check=True).stdout.strip()

def run(test):
    name, command = test["name"], test["command"][0]
    env = dict(os.environ)
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            for pair in prop["value"]:
                key, _, value = pair.partition("=")
                if key == "QUILLMARK_EXECUTABLE":
                    value = executable
                elif key in ("LANG", "LC_ALL"):
                    # Windows has no UTF-8 C locale: the tests run as on a Chinese Windows
                    # (zh-CN, ANSI code page 936), the system the program is made for.
                    value = "zh_CN.UTF-8"
                env[key] = value
    base = name.replace("/", "_")
    output = results / (base + ".txt")
    started = time.monotonic()
    with open(results / (base + ".console"), "wb") as console:
        try:
            status = subprocess.run(["wine", command, "-o", windowsPath(output) + ",txt"],
                                    cwd=os.path.dirname(command), env=env, stdout=console,
                                    stderr=subprocess.STDOUT, timeout=900).returncode
        except subprocess.TimeoutExpired:
            status = "timeout"
    return name, str(status), int(time.monotonic() - started)

# Only the Windows programs: the checks of the Linux install (desktop entry, package, icon
# drawing) have no Windows side.
allTests = json.loads((results / "tests.json").read_text())["tests"]
tests = [t for t in allTests
         if t["command"][0].endswith(".exe") and not t["name"].startswith("install/")]
for t in allTests:
    if t not in tests:
        print(f"not run {t['name']}: no Windows program, a check of the Linux build")
# QUILLMARK_WINE_TESTS, a regular expression, picks some programs by name while working on them.
only = os.environ.get("QUILLMARK_WINE_TESTS")
if only:
    tests = [t for t in tests if re.search(only, t["name"])]
with concurrent.futures.ThreadPoolExecutor(int(os.environ["QUILLMARK_WINE_JOBS"])) as pool:
    runs = list(pool.map(run, tests))

# (program, function, row) -> reason; row None for every row of the function.
exceptions = {}
for line in exceptionsFile.read_text(encoding="utf-8").splitlines():
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    program, rest = line.split(None, 1)
    m = re.match(r"(\w+)(?:\(([^)]*)\))?\s+(.*)$", rest)
    exceptions[(program, m.group(1), m.group(2))] = m.group(3)

def exceptionFor(program, function, row):
    for key in ((program, function, row), (program, function, None)):
        if key in exceptions:
            return key
    return None
used = set()
ranPrograms = {name.split("/")[-1] for name, _, _ in runs}
totalPassed = totalFailed = totalSkipped = totalExpected = 0
badPrograms = 0
for name, status, seconds in runs:
    program = name.split("/")[-1]
    base = name.replace("/", "_")
    output = results / (base + ".txt")
    text = output.read_text(encoding="utf-8", errors="replace") if output.exists() else ""
    totals = re.search(r"^Totals: (\d+) passed, (\d+) failed, (\d+) skipped", text, re.M)
    expected, unexpected = [], []
    reasons = {}  # expected failure -> its reason
    for m in re.finditer(r"^FAIL!  : \w+::(\w+)\(([^)]*)\)", text, re.M):
        key = exceptionFor(program, m.group(1), m.group(2))
        failure = m.group(1) + "(" + m.group(2) + ")"
        (expected if key else unexpected).append(failure)
        if key:
            used.add(key)
            reasons[failure] = exceptions[key]
    passed, failed, skipped = (int(g) for g in totals.groups()) if totals else (0, 0, 0)
    ok = totals is not None and not unexpected and (status == "0" or failed == len(expected))
    totalPassed += passed
    totalSkipped += skipped
    totalExpected += len(expected)
    totalFailed += len(unexpected)
    note = ""
    details = []
    for function, reason in sorted({(f.split("(")[0], reasons[f]) for f in expected}):
        rows = sum(1 for f in expected if f.split("(")[0] == function and reasons[f] == reason)
        details.append(f"     expected under wine: {function} ({rows} row{'s' * (rows > 1)}): "
                       + reason)
    for m in re.finditer(r"^SKIP   : \w+::(\w+\([^)]*\)) (.*)$", text, re.M):
        details.append(f"     skipped: {m.group(1)}: {m.group(2).strip()}")
    if expected:
        note = f"; {len(expected)} of them expected under wine"
    if not totals:
        note = f"; no results (exit status {status}, see {base}.console)"
        totalFailed += 1
    elif not ok and not unexpected:
        note += f"; exit status {status}"
        totalFailed += 1
    if unexpected:
        note += "; FAILED: " + ", ".join(unexpected)
    if not ok:
        badPrograms += 1
    print(f"{'ok  ' if ok else 'FAIL'} {name:32} {passed:4} passed, {failed} failed, "
          f"{skipped} skipped, {seconds:4} s{note}")
    for line in details:
        print(line)
for key, reason in sorted(exceptions.items(), key=lambda item: tuple(k or "" for k in item[0])):
    if key not in used and key[0] in ranPrograms:
        row = f"({key[2]})" if key[2] is not None else ""
        print(f"note {key[0]}::{key[1]}{row} is listed as failing under wine but passed ({reason})")
if totalExpected:
    print(f"{totalExpected} failures expected under wine, each named above with its reason")
print(f"wine: {totalPassed} passed, {totalFailed} failed, {totalSkipped} skipped")
sys.exit(1 if badPrograms else 0)
EOF
