#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says.
# Prints the files that differ and ends with status 1; with --fix rewrites them
# in place instead. Uses clang-format 14, the version Debian 12 ships: other
# versions lay some lines out differently.
# Usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null; then
    formatter="$candidate"
    break
  fi
done
if [ -z "$formatter" ]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
case "$("$formatter" --version)" in
  *"version 14."*) ;;
  *) echo "check-format: warning: $("$formatter" --version) is not version 14; its layout may differ" >&2 ;;
esac

# In a git checkout: tracked files and new ones not yet added (but not ignored
# ones); elsewhere every such file of the folders.
folders=(src tools tests bench fuzz packaging)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t listed < <(git ls-files --cached --others --exclude-standard -- "${folders[@]}" | grep -E '\.(cpp|h)$' | sort -u)
else
  mapfile -t listed < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
files=()
for file in "${listed[@]}"; do
  [ -f "$file" ] && files+=("$file")
done

if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files found" >&2
  exit 2
fi

if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i --style=file "${files[@]}"
  exit 0
fi

differing=()
for file in "${files[@]}"; do
  if ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
    differing+=("$file")
  fi
done

if [ ${#differing[@]} -gt 0 ]; then
  echo "check-format: these files are not laid out as .clang-format says:" >&2
  printf '  %s\n' "${differing[@]}" >&2
  echo "check-format: scripts/check-format.sh --fix rewrites them; git diff shows what changed" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files laid out as .clang-format says"
