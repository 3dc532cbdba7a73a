/*
 * Converts between UTF-8 and UTF-16 for Java strings. JNI's own UTF functions use a modified UTF-8
 * that encodes zero and characters above U+FFFF differently, so strings cross as UTF-16 instead.
 * Malformed input does not stop a conversion; the bad parts become U+FFFD.
 */
#include "engine/host/JniHost.h"

namespace engine::jni {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Puts the high bits in the lead byte and six bits in each further byte: U+20AC gives E2 82 AC.
// Surrogates must be replaced by the caller, as utf16ToUtf8 does.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input: a byte yields at most one unit, and a four-byte sequence only two.
    out.reserve(in.size());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        char32_t cp = kReplacement;
        if (b0 < 0x80) {
            cp = b0;
            i += 1;
        } else {
            size_t need = 0;
            // The smallest code point that needs this length. It exposes overlong forms: C0 80
            // decodes to 0, which is below 0x80, and is replaced.
            char32_t min = 0;
            if ((b0 & 0xE0) == 0xC0) {
                need = 1, cp = b0 & 0x1F, min = 0x80;
            } else if ((b0 & 0xF0) == 0xE0) {
                need = 2, cp = b0 & 0x0F, min = 0x800;
            } else if ((b0 & 0xF8) == 0xF0) {
                need = 3, cp = b0 & 0x07, min = 0x10000;
            }
            // A stray continuation byte or a lead byte from F8 up; skip it alone.
            if (need == 0) {
                cp = kReplacement;
                i += 1;
            } else {
                size_t k = 1;
                // For E2 82 41 the loop stops at k = 2, so the first two bytes become one U+FFFD
                // and 41 is decoded by itself.
                for (; k <= need; ++k) {
                    if (i + k >= n) break;
                    const auto b = static_cast<unsigned char>(in[i + k]);
                    if ((b & 0xC0) != 0x80) break;
                    cp = (cp << 6) | (b & 0x3F);
                }
                if (k <= need) {
                    cp = kReplacement;  // truncated sequence: drop what was read, resync at the next byte
                    i += k;
                } else {
                    i += need + 1;
                    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
                }
            }
        }
        // Values above U+FFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper
        // bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
    std::string out;
    // Three bytes per unit is the worst case, since a pair of units needs only four.
    out.reserve(in.size() * 3);
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // A high surrogate counts only with a low one right after it; D83D DE00 gives back
        // U+1F600. Either half alone is replaced.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::string toUtf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize len = env->GetStringLength(s);
    std::u16string units(static_cast<size_t>(len), u'\0');
    // Copies the units into our buffer, so there is nothing to release afterwards.
    env->GetStringRegion(s, 0, len, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    // Returns a local reference, or null with an exception pending when Java is out of memory.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

}  // namespace engine::jni
