# Warnings and sanitizers shared by every target of the project.
add_library(veldora_options INTERFACE)
target_compile_options(veldora_options INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
target_compile_definitions(veldora_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH QT_NO_KEYWORDS)
if(VELDORA_WERROR)
  target_compile_options(veldora_options INTERFACE -Werror)
endif()
if(VELDORA_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(veldora_options INTERFACE ${_san})
  target_link_options(veldora_options INTERFACE ${_san})
endif()
if(VELDORA_FUZZ)
  # Instrument everything the fuzz targets link, so that coverage reaches into the readers.
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_compile_options(veldora_options INTERFACE ${_fuzz})
  target_link_options(veldora_options INTERFACE -fsanitize=address,undefined)
endif()
