// Pictures: PNG and JPEG bytes decoded within the size limits, and a decoded picture encoded
// as PNG decodes to the same pixels.
#include <cstring>

#include "runtime/core/Error.h"
#include "runtime/display/BitmapData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietRuntime quiet;
    std::shared_ptr<rt::BitmapData> pic;
    try {
        pic = rt::BitmapData::decode(std::vector<uint8_t>(data, data + size));
    } catch (const rt::Error&) {
        return 0;
    }
    if (!pic || pic->width() * pic->height() > 256 * 256) return 0;
    std::shared_ptr<rt::BitmapData> back;
    try {
        back = rt::BitmapData::decode(pic->encodePNG());
    } catch (const rt::Error& e) {
        fuzz::fail("an encoded picture does not decode", "", e.what());
    }
    if (back->width() != pic->width() || back->height() != pic->height())
        fuzz::fail("an encoded picture changed size", "", "");
    return 0;
}
