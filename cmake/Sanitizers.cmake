if(TESSALOON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The address sanitizer cannot see an index that stays inside one large object, such as a
  # span over one tileset's slot within the editor state; the library's own checks can.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  # Unoptimised code makes the tests that read and write whole image folders run for minutes
  # under the sanitizers; -O1 keeps every check and the stack traces readable.
  add_compile_options($<$<CONFIG:Debug>:-O1>)
  # Line tables are all a sanitizer's or a fuzzer's report needs, and they compile in about
  # three quarters of the time full debug information takes.
  add_compile_options(-g1)
endif()
