#!/usr/bin/env bash
# Fails when the program reads a file's contents any way but through platform::readRegularFile
# (src/platform/FolderScan): that reader looks at what the path is before it opens it, never
# opens it in a way that could wait (a pipe waits for a writer for ever), and reads no more than
# the bound of the file's kind (platform::ReadBound, SysexSize) plus one byte. Any other read of
# a file a user can choose, be handed or find in a folder can hang the program on a pipe, or fill
# the memory from a device or a huge file.
# Looks at the program's sources; the generators in tools/ read only the project's own files at
# build time. Each exception below names the one line it lets through, and why; an exception that
# no longer matches a line fails too, so the list stays exact.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# The ways in: the framework's whole-file reads and streams (a zip archive made from a file, a
# picture loaded from one, two files compared byte by byte), the C and C++ library's, a raw open
# of a path, and the settings file's own load (the properties file reads whatever file its
# storage parameters name, whole).
# A raw open is a call of open, openat, open64 or creat anywhere on a line, whatever its flags:
# after anything that can come before an expression (the line's start, "(", "{", "=", ",", "?",
# ":", "!", "&&", "return", "else", ...), or qualified as the global one ("::open"). Not a member
# (".open", "->open", "Name::open"), a declaration of a function of that name (a type before
# it), a longer name ("fopen", "isOpen"), or a comment.
rawOpen='^(?!\s*(?:\*|/\*|//))(?:(?!//|/\*).)*?(?:(?:^|[^\w\s.>*&:"'"'"'/]|&&|(?<!:):|\b(?:return|else|do|throw|co_return))\s*|(?<![\w:])::)(?:open|openat|open64|creat)\s*\('
pattern='loadFileAsData|loadFileAsString|readLines|createInputStream|FileInputStream|MemoryMappedFile|copyFileTo|copyDirectoryTo|\bZipFile *(\(|>)|\bZipFile +[A-Za-z_][A-Za-z0-9_]* *[({]|ImageFileFormat::loadFrom|ImageCache::getFromFile|Drawable::createFromImageFile|hasIdenticalContentTo|\bifstream\b|\bstd::fstream\b|\bfopen\b|\bfreopen\b|\bfdopen\b|'"$rawOpen"'|\bopen *\(.*O_(RDONLY|RDWR)|setStorageParameters|[.>]reload *\('

# The matcher's own fixture, tried before the sources: lines it must find, and lines it must not.
mustFind='int fd { open (p, 0) };
return c ? -1 : open (p, 0);
{ open (p, O_WRONLY); }
    const int fd = open (path, O_CLOEXEC);
if (x) open (p, 0);
ok = ok && openat (dir, name, 0) >= 0;
const int fd = ::open (p, 0);
f (::open64 (p, 0), 1);
else creat (p, 0600);
open (p, 0);
auto* f = fopen (p, "r");
std::ifstream in (path);'
mustPass='file.open (p, 0);
stream->open (p, 0);
if (isOpen (p)) return;
void open (iKestrixMidiProtocolHost* host) override;
std::unique_ptr<juce::InputStream> open (const juce::String& name) const override
bool Reader::open (const juce::File& f)
// then open (read) the file
    // kept open (a bare server resets
 * open (p, 0) would wait on a pipe
x = 1; // { open (p, 0) }
reopen (p, 0);'
fixtureFailed=0
while IFS= read -r line; do
  grep -qP -- "$pattern" <<< "$line" || { echo "check-file-reads.sh: the matcher misses a read: $line" >&2; fixtureFailed=1; }
done <<< "$mustFind"
while IFS= read -r line; do
  ! grep -qP -- "$pattern" <<< "$line" || { echo "check-file-reads.sh: the matcher takes a line that reads nothing: $line" >&2; fixtureFailed=1; }
done <<< "$mustPass"
[ "$fixtureFailed" = 0 ] || exit 1

# "file|text of the line|why", one per line.
exceptions='
src/platform/FolderScan.cpp|open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY|opens a folder to list it, never a file to read
src/platform/FolderScan.cpp|open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)|the bounded reader itself
src/platform/FolderScan.cpp|openat (dirFd, entryBytes (name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)|the bounded reader of a listed folder'"'"'s entries
src/config/SkinManager.cpp|juce::ZipFile zip (archive.release(), true);|a skin'"'"'s archive from the bytes the bounded reader read whole (or the built-in skin'"'"'s, in memory), never from its file
src/platform/Volumes.cpp|disk.getChildFile ("removable").loadFileAsString()|a file of the kernel'"'"'s /sys tables, a few bytes
src/platform/Volumes.cpp|juce::File ("/proc/self/mounts").loadFileAsString()|the kernel'"'"'s mount table in /proc, which says its length is 0
src/platform/StartupTimes.cpp|juce::File ("/proc/self/status").loadFileAsString()|the kernel'"'"'s process table in /proc
src/platform/StartupTimes.cpp|juce::File ("/proc/self/stat").loadFileAsString()|the kernel'"'"'s process table in /proc
src/platform/StartupTimes.cpp|juce::File ("/proc/uptime").loadFileAsString()|the kernel'"'"'s clock in /proc
src/config/FileWriting.cpp|std::ifstream in (path);|another process'"'"'s /proc/<pid>/stat, which says its length is 0
src/config/SettingsFile.cpp|properties.setStorageParameters (used);|the properties file loads the settings file only after setUp read it through the bounded reader and moved aside what it refused
src/config/SettingsFile.cpp|properties.setStorageParameters (options);|stops writing: points the open settings at no new file
src/device/ports/MidiLogger.cpp|juce::FileInputStream in (file);|the program'"'"'s own MIDI log, read only from its last byteLimit bytes and only when its length is over them (a pipe or a device says 0)
'

cd "$root"
source "$root/scripts/excused-matches.sh"
check_excused -P "$pattern" "$exceptions" "scripts/check-file-reads.sh" \
  "A file is read outside platform::readRegularFile:" \
  "Read it through platform::readRegularFile with the bound of its kind (platform::ReadBound)." \
  "File reads: every file goes through the bounded reader"
