#!/usr/bin/env bash
# Keeps src/ buildable on every system KELT is for: only the file layer's two
# files (src/image/core/image/FileSystemPosix.cpp, FileSystemWin32.cpp) and
# kelt-cli's Windows entry point (src/cli/MainWin32.cpp) speak to one kind of
# system. Anywhere else in src/ (the windows in src/app above all, which are
# built on Windows by hand and by no test here), a POSIX or Win32 header or
# call, or a test of which system the code is built for, fails this check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

headers='#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|poll|termios|pwd|grp|dlfcn|windows|io|direct|process)\.h>|#[[:space:]]*include[[:space:]]*<(sys|linux)/'
# Names only the system has, called in any way; and names that Qt's classes
# and KELT's own also have (QFile::open, a dialog's close()), called on the
# global namespace: ::open(...).
posixOnly='pread|pread64|pwrite|pwrite64|lseek|fsync|fdatasync|ftruncate|fstat|lstat|unlink|mkfifo|mkdtemp|mkstemp|opendir|readdir|closedir|fork|vfork|execv|execvp|waitpid|getpid|geteuid|getuid|fchmod|ioctl|fcntl|mmap|munmap|symlink|readlink|realpath|CreateFileW?|ReadFile|WriteFile|FlushFileBuffers|MoveFileExW?|DeleteFileW?|GetLastError'
shared='open|openat|creat|close|read|write|stat|rmdir|mkdir|chmod|chown|kill|dup|dup2|pipe|sync|access|rename|remove'
calls="(^|[^A-Za-z0-9_.>:]|(^|[^A-Za-z0-9_])::)($posixOnly)[[:space:]]*\\(|(^|[^A-Za-z0-9_])::($shared)[[:space:]]*\\(|\\<(O_RDONLY|O_WRONLY|O_RDWR|O_CREAT|O_EXCL|O_NONBLOCK|O_CLOEXEC|S_ISREG|S_ISDIR)\\>"
systemTest='#[[:space:]]*(if|ifdef|ifndef|elif)\>.*\<(_WIN32|_WIN64|WIN32|__linux__|__unix__|__APPLE__|__MINGW32__|__MINGW64__|_MSC_VER|_POSIX_VERSION|__CYGWIN__)\>'

layer='^src/image/core/image/FileSystem(Posix|Win32)\.cpp:|^src/cli/MainWin32\.cpp:'
found=$(grep -rnE "$headers|$calls|$systemTest" src --include='*.cpp' --include='*.hpp' --include='*.h' |
        grep -vE "$layer" | grep -vE '^[^:]*:[0-9]+:[[:space:]]*//' || true)
if [ -n "$found" ]; then
  echo "$found"
  echo "portable: the lines above speak to one kind of system outside the file layer; go through kelt::FileSystem (src/image/core/image/FileSystem.hpp) or Qt instead"
  exit 1
fi
echo "portable: src/ speaks to the system only through the file layer"

# Which layer may include which is the build's to say: each layer's headers
# are on the include path of that layer and those above it only (see
# src/CMakeLists.txt); tools/check-layers.sh checks it from the compile
# commands.
