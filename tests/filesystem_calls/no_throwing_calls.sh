#!/usr/bin/env bash
# Fails when a source file calls a std::filesystem function without its std::error_code
# argument: those overloads throw on a link loop or a folder without permission, and an
# exception there ends the editor with the user's edits unsaved.
#
#   no_throwing_calls.sh <folder of sources>
set -euo pipefail

mapfile -t sources < <(find "$1" -type f \( -name '*.cpp' -o -name '*.hpp' \) | sort)
if ((${#sources[@]} == 0)); then
  echo "no_throwing_calls: no sources in $1" >&2
  exit 2
fi

perl -0777 -ne '
  BEGIN {
    $functions = join "|", qw(absolute canonical weakly_canonical relative proximate copy copy_file
      copy_symlink create_directory create_directories create_hard_link create_symlink
      create_directory_symlink current_path equivalent exists file_size hard_link_count
      is_block_file is_character_file is_directory is_empty is_fifo is_other is_regular_file
      is_socket is_symlink last_write_time permissions read_symlink remove remove_all rename
      resize_file space status symlink_status temp_directory_path directory_iterator
      recursive_directory_iterator);
    $found = 0;
  }
  my %error_codes = map { $_ => 1 } /std::error_code\s+(\w+)/g;
  while (/\b((?:std::)?filesystem|fs)::($functions)\s*(\((?:[^()]++|(?3))*\))/g) {
    my ($call, $arguments, $at) = ("$1::$2", $3, $-[0]);
    next if $arguments =~ /,\s*(\w+)\s*\)$/ && $error_codes{$1};
    my $line = 1 + (substr($_, 0, $at) =~ tr/\n//);
    print "$ARGV:$line: $call without a std::error_code\n";
    ++$found;
  }
  while (/using\s+namespace\s+std::filesystem\b/g) {
    my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
    print "$ARGV:$line: using namespace std::filesystem hides its calls from this check\n";
    ++$found;
  }
  END {
    if ($found) { print "$found throwing std::filesystem calls\n"; exit 1 }
    print "no throwing std::filesystem calls\n";
  }
' "${sources[@]}"
