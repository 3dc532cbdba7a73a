#!/usr/bin/env bash
# Fails when a tracked C++ file under the checked folders differs from the project's
# clang-format style. Folders join the list once they have been formatted (`make format`).
set -euo pipefail
cd "$(dirname "$0")/.."
CHECKED=(tools fuzz tests/scenario/robustness tests/support/Golden.cpp tests/support/Golden.h
         tests/support/ProcessState.cpp tests/support/ProcessState.h tests/support/PlayerSave.cpp
         tests/support/PlayerSave.h tests/support/ProgramLaunch.cpp tests/support/ProgramLaunch.h
         tests/support/ScriptTaps.cpp tests/support/ScriptTaps.h)
mapfile -t files < <(git ls-files -- "${CHECKED[@]}" | grep -E '\.(cpp|h)$')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no files" >&2
  exit 1
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "check-format: the files above are not in the project's style; run: clang-format -i FILE..." >&2
  exit 1
fi
echo "check-format: ${#files[@]} files in style"
