// utf8: reading UTF-8 sequences out of source bytes, which may be anything.
#pragma once

#include <cstddef>
#include <string_view>

/// The length of the UTF-8 sequence at the start of `s` and, through
/// `value` when given, the character it encodes; 0 when `s` opens with no
/// valid sequence (a stray byte, an overlong form, a surrogate, a value past
/// U+10FFFF, or a sequence the end cuts).
size_t utf8_sequence(std::string_view s, char32_t* value = nullptr);
