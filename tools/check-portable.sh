#!/usr/bin/env bash
# Keeps src/ buildable on every system KELT is for: only the file layer's two
# files (src/core/image/FileSystemPosix.cpp, FileSystemWin32.cpp) and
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

layer='^src/core/image/FileSystem(Posix|Win32)\.cpp:|^src/cli/MainWin32\.cpp:'
found=$(grep -rnE "$headers|$calls|$systemTest" src --include='*.cpp' --include='*.hpp' --include='*.h' |
        grep -vE "$layer" | grep -vE '^[^:]*:[0-9]+:[[:space:]]*//' || true)
if [ -n "$found" ]; then
  echo "$found"
  echo "portable: the lines above speak to one kind of system outside the file layer; go through kelt::FileSystem (src/core/image/FileSystem.hpp) or Qt instead"
  exit 1
fi
echo "portable: src/ speaks to the system only through the file layer"

# The core sees the whole of src/ on its include path (its headers are
# included as "core/..."), so nothing but this keeps it free of the windows,
# of kelt-cli and of Qt.
upward=$(grep -rnE '#[[:space:]]*include[[:space:]]*("(app|cli)/|<Q)' src/core --include='*.cpp' --include='*.hpp' || true)
if [ -n "$upward" ]; then
  echo "$upward"
  echo "layers: src/core includes a window, kelt-cli or Qt header above; the core stays standard C++"
  exit 1
fi
echo "layers: src/core includes nothing of the windows, kelt-cli or Qt"

# The records serve kelt-cli as they serve the windows; the box-text rules
# (src/core/boxtext) are the windows' alone. Only the species editor's value
# cycle (src/core/species), which reads its boxes itself, builds on them.
boxtext=$(grep -rnE '#[[:space:]]*include[[:space:]]*"core/boxtext/' src/cli src/core --include='*.cpp' --include='*.hpp' |
          grep -vE '^src/core/(boxtext|species)/' || true)
if [ -n "$boxtext" ]; then
  echo "$boxtext"
  echo "layers: kelt-cli or a core record includes a box-text rule above; box texts are for the windows"
  exit 1
fi
echo "layers: kelt-cli and the core records include no box-text rule"
