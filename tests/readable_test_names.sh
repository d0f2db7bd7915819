#!/usr/bin/env bash
# Fails when a GoogleTest executable shows a test's parameter as raw memory, which changes from
# build to build and so breaks ctest -R, history and reports: every parameterised suite gives
# its parameter a PrintTo or its tests a name generator.
#
#   readable_test_names.sh <test executable>
set -euo pipefail

listing=$("$1" --gtest_list_tests)
if grep -- '-byte object <' <<<"$listing"; then
  echo "readable_test_names: the tests above show their parameter as raw memory; give its type a PrintTo" >&2
  exit 1
fi
