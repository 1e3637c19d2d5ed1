// BitmapData's PNG and JPEG files: encoding and decoding through libpng and libjpeg (declared
// in display/BitmapData.h).
#include <png.h>
#include <zlib.h>
// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/Trace.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Pixels.h"

namespace rt {

namespace {

// --- JPEG through libjpeg: its errors longjmp back to the setjmp below, so the frames that call
// setjmp hold nothing with a destructor, and every value they keep lives behind a pointer.
struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};
void jpegErrorExit(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErr*>(c->err);
    (*c->err->format_message)(c, e->message);
    longjmp(e->jump, 1);
}
void jpegQuiet(j_common_ptr) {}

struct JpegDecodeJob {
    const uint8_t* data;
    size_t size;
    int width, height;
    uint32_t* out;  // null: read the header only
    JpegErr err;
    jpeg_decompress_struct cinfo;
};
bool jpegDecode(JpegDecodeJob* job) {
    job->cinfo.err = jpeg_std_error(&job->err.mgr);
    job->err.mgr.error_exit = jpegErrorExit;
    job->err.mgr.output_message = jpegQuiet;
    job->err.message[0] = 0;
    if (setjmp(job->err.jump)) {
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    jpeg_create_decompress(&job->cinfo);
    jpeg_mem_src(&job->cinfo, job->data, (unsigned long)job->size);
    jpeg_read_header(&job->cinfo, TRUE);
    job->width = int(job->cinfo.image_width);
    job->height = int(job->cinfo.image_height);
    if (job->out) {
        job->cinfo.out_color_space = JCS_EXT_BGRA;  // alpha byte 0xFF, the picture's own layout
        jpeg_start_decompress(&job->cinfo);
        if (int(job->cinfo.output_width) != job->width || int(job->cinfo.output_height) != job->height ||
            job->cinfo.output_components != 4) {
            std::strcpy(job->err.message, "unexpected output size");
            jpeg_destroy_decompress(&job->cinfo);
            return false;
        }
        while (job->cinfo.output_scanline < job->cinfo.output_height) {
            JSAMPROW row =
                reinterpret_cast<JSAMPROW>(job->out + size_t(job->cinfo.output_scanline) * job->width);
            jpeg_read_scanlines(&job->cinfo, &row, 1);
        }
        jpeg_finish_decompress(&job->cinfo);
    }
    jpeg_destroy_decompress(&job->cinfo);
    return true;
}

struct JpegEncodeJob {
    const uint8_t* rgb;  // 3 bytes a pixel
    int width, height, quality;
    unsigned char* out;
    unsigned long outSize;
    JpegErr err;
    jpeg_compress_struct cinfo;
};
bool jpegEncode(JpegEncodeJob* job) {
    job->cinfo.err = jpeg_std_error(&job->err.mgr);
    job->err.mgr.error_exit = jpegErrorExit;
    job->err.mgr.output_message = jpegQuiet;
    job->out = nullptr;
    job->outSize = 0;
    if (setjmp(job->err.jump)) {
        jpeg_destroy_compress(&job->cinfo);
        return false;
    }
    jpeg_create_compress(&job->cinfo);
    jpeg_mem_dest(&job->cinfo, &job->out, &job->outSize);
    job->cinfo.image_width = JDIMENSION(job->width);
    job->cinfo.image_height = JDIMENSION(job->height);
    job->cinfo.input_components = 3;
    job->cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job->cinfo);
    jpeg_set_quality(&job->cinfo, job->quality, TRUE);
    jpeg_start_compress(&job->cinfo, TRUE);
    while (job->cinfo.next_scanline < job->cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->rgb + size_t(job->cinfo.next_scanline) * job->width * 3);
        jpeg_write_scanlines(&job->cinfo, &row, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    jpeg_destroy_compress(&job->cinfo);
    return true;
}

}  // namespace

std::vector<uint8_t> BitmapData::encodePNG() const {
    if (disposed()) throw ArgumentError("Invalid BitmapData: it was disposed");
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width_);
    img.height = png_uint_32(height_);
    const PixelVector& pix = px();
    std::vector<uint8_t> straight;
    if (transparent_) {
        img.format = PNG_FORMAT_BGRA;
        straight.resize(pix.size() * 4);
        for (size_t i = 0; i < pix.size(); ++i) {
            uint32_t p = unpremultiply(pix[i]);
            std::memcpy(&straight[i * 4], &p, 4);
        }
    } else {
        img.format = PNG_FORMAT_BGR;
        straight.resize(pix.size() * 3);
        for (size_t i = 0; i < pix.size(); ++i) {
            uint32_t p = pix[i];
            straight[i * 3] = uint8_t(p), straight[i * 3 + 1] = uint8_t(p >> 8),
                         straight[i * 3 + 2] = uint8_t(p >> 16);
        }
    }
    // One pass into a buffer of the largest size the picture can take (asking for the size first
    // compresses it twice), compressed for speed: a screen picture is made while the player waits.
    img.flags |= PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(img);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, straight.data(), 0, nullptr))
        throw Error(std::string("PNG encoding failed: ") + img.message);
    out.resize(size);
    return out;
}

std::vector<uint8_t> BitmapData::encodeJPEG(int quality) const {
    if (disposed()) throw ArgumentError("Invalid BitmapData: it was disposed");
    const PixelVector& pix = px();
    std::vector<uint8_t> rgb(pix.size() * 3);
    for (size_t i = 0; i < pix.size(); ++i) {
        uint32_t p = unpremultiply(pix[i]);
        rgb[i * 3] = uint8_t(p >> 16), rgb[i * 3 + 1] = uint8_t(p >> 8), rgb[i * 3 + 2] = uint8_t(p);
    }
    auto job = std::make_unique<JpegEncodeJob>();
    job->rgb = rgb.data();
    job->width = width_;
    job->height = height_;
    job->quality = std::clamp(quality, 1, 100);
    bool ok = jpegEncode(job.get());
    std::vector<uint8_t> out;
    if (job->out) {
        if (ok) out.assign(job->out, job->out + job->outSize);
        std::free(job->out);
    }
    if (!ok) throw Error(std::string("JPEG encoding failed: ") + job->err.message);
    return out;
}

namespace {

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A PNG file whole and unbroken, chunk by chunk up to its end chunk: each within the file and
// with its checksum, the header first and picture data in it. A file cut short or damaged on its
// way is refused when loaded, as decoding it whole would, though its pixels wait until wanted.
void checkPngChunks(const std::vector<uint8_t>& bytes) {
    auto fail = [](const char* why) { throw Error(std::string("PNG decoding failed: ") + why); };
    size_t at = 8;
    bool header = false, data = false;
    while (true) {
        if (bytes.size() - at < 12) fail("the file is cut short");
        const uint32_t length = bigEndian32(&bytes[at]);
        if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) fail("the file is cut short");
        const uint8_t* type = &bytes[at + 4];
        const uint32_t sum = uint32_t(crc32(crc32(0, nullptr, 0), type, uInt(length + 4)));
        if (sum != bigEndian32(type + 4 + length)) fail("a chunk is damaged");
        if (!header && std::memcmp(type, "IHDR", 4) != 0) fail("no header chunk first");
        header = true;
        if (std::memcmp(type, "IDAT", 4) == 0) data = true;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + size_t(length);
    }
    if (!data) fail("no picture data");
}

}  // namespace

std::shared_ptr<BitmapData> BitmapData::decode(const std::vector<uint8_t>& bytes) {
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSig, 8) == 0) {
        png_image img;
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
            throw Error(std::string("PNG decoding failed: ") + img.message);
        const png_uint_32 width = img.width, height = img.height;
        const bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        png_image_free(&img);
        checkSize(width, height);
        checkPngChunks(bytes);
        return madeWhenWanted(int(width), int(height), alpha,
                              [png = std::make_shared<const std::vector<uint8_t>>(bytes)](BitmapData& b) {
                                  b.decodePng(*png);
                              });
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        auto job = std::make_unique<JpegDecodeJob>();
        job->data = bytes.data();
        job->size = bytes.size();
        job->out = nullptr;
        if (!jpegDecode(job.get())) throw Error(std::string("JPEG decoding failed: ") + job->err.message);
        checkSize(job->width, job->height);
        auto bd = std::make_shared<BitmapData>(job->width, job->height, false, 0xFF000000);
        job->out = bd->data();
        if (!jpegDecode(job.get())) throw Error(std::string("JPEG decoding failed: ") + job->err.message);
        for (auto& p : bd->pixels_) p |= 0xFF000000;
        return bd;
    }
    throw Error(bytes.empty() ? "picture decoding failed: no data"
                              : "picture decoding failed: not a PNG or JPEG");
}

void BitmapData::decodePng(const std::vector<uint8_t>& bytes) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()) != 0;
    if (ok && (img.width != png_uint_32(width_) || img.height != png_uint_32(height_))) {
        png_image_free(&img);
        ok = false;
    }
    if (ok) {
        img.format = PNG_FORMAT_BGRA;
        ok = png_image_finish_read(&img, nullptr, pixels_.data(), 0, nullptr) != 0;
    }
    if (!ok) {
        // Damage the chunk checks could not see, in the compressed data itself: the picture
        // stays clear (opaque black when it has no alpha), as a picture that failed to load.
        traceError(std::string("PNG decoding failed: ") + img.message);
        std::fill(pixels_.begin(), pixels_.end(), transparent_ ? 0u : 0xFF000000u);
        return;
    }
    if (transparent_)
        for (auto& p : pixels_) p = premultiply(p);
}

}  // namespace rt
