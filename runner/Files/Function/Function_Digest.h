// The Base64, MD5 and SHA-1 built-ins of the platform services: base64_encode, base64_decode,
// md5_string_unicode, md5_string_utf8, md5_file, sha1_string_unicode, sha1_string_utf8,
// sha1_file (one argument each). Digests are lower-case hexadecimal; the "unicode" forms hash the
// text as 16-bit little-endian code units; the file forms hash the save-area copy before the
// bundle's and answer "" when neither exists.
#pragma once

#include "Files/Function/Function_Builtin.h"

// Their rows stand among the platform services' rows (Function_Platform.cpp).
BUILTIN(F_Base64Encode);
BUILTIN(F_Base64Decode);
BUILTIN(F_Md5StringUnicode);
BUILTIN(F_Md5StringUtf8);
BUILTIN(F_Md5File);
BUILTIN(F_Sha1StringUnicode);
BUILTIN(F_Sha1StringUtf8);
BUILTIN(F_Sha1File);
