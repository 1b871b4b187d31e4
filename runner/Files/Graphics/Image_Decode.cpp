#include "Files/Graphics/Image_Decode.h"

#include <cstring>
#include <vector>

#include "Files/Graphics/Image_Bitmap.h"
#include "Files/Graphics/Image_DDS.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

uint32_t* DecodeBMP(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    if (size > 0x7FFFFFFF) return nullptr;
    CStream stream(static_cast<int64_t>(size));
    stream.Write(data, static_cast<int64_t>(size));
    stream.Seek(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(&stream);
    if (!bitmap.Pixels() || bitmap.GetFormat() != BITMAP_FORMAT_32BIT) return nullptr;
    int32_t w = bitmap.GetWidth(), h = bitmap.GetHeight();
    auto* out = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(w) * h * 4, false));
    memcpy(out, bitmap.Pixels(), static_cast<size_t>(w) * h * 4);
    *width = w;
    *height = h;
    return out;
}

}  // namespace

int32_t Image_FileKind(const uint8_t* data, size_t size) {
    if (!data) return IMAGE_FILE_NONE;
    if (Image_IsPNG(data, size)) return IMAGE_FILE_PNG;
    if (Image_IsJPEG(data, size)) return IMAGE_FILE_JPEG;
    if (Image_IsGIF(data, size)) return IMAGE_FILE_GIF;
    if (size >= 4 && memcmp(data, "DDS ", 4) == 0) return IMAGE_FILE_DDS;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return IMAGE_FILE_BMP;
    return IMAGE_FILE_NONE;
}

bool Image_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height, int32_t* kind) {
    int32_t k = Image_FileKind(data, size);
    if (kind) *kind = k;
    int32_t w = 0, h = 0;
    switch (k) {
        case IMAGE_FILE_PNG:
            if (!ReadPNG_GetSize(data, size, &w, &h, false)) return false;
            break;
        case IMAGE_FILE_GIF:
            if (size < 10) return false;
            w = data[6] | (data[7] << 8);
            h = data[8] | (data[9] << 8);
            break;
        case IMAGE_FILE_DDS: {
            DDSInfo info;
            if (!DDS_ReadInfo(data, size, &info)) return false;
            w = info.width;
            h = info.height;
            break;
        }
        case IMAGE_FILE_JPEG:
        case IMAGE_FILE_BMP: {
            uint32_t* pixels = Image_DecodeFile(data, size, &w, &h);
            if (!pixels) return false;
            MM_FREE(pixels);
            break;
        }
        default:
            return false;
    }
    if (w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}

uint32_t* Image_DecodeFile(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = nullptr;
    switch (Image_FileKind(data, size)) {
        case IMAGE_FILE_PNG:
            pixels = PNG_DecodeCopy(data, size, &w, &h);
            break;
        case IMAGE_FILE_JPEG:
            pixels = JPEG_Decode(data, size, &w, &h);
            break;
        case IMAGE_FILE_GIF:
            pixels = GIF_Decode(data, size, &w, &h);
            break;
        case IMAGE_FILE_DDS: {
            std::vector<uint32_t> decoded = DDS_Decode(data, size, &w, &h);
            if (!decoded.empty()) {
                pixels = static_cast<uint32_t*>(MM_ALLOC(decoded.size() * 4, false));
                memcpy(pixels, decoded.data(), decoded.size() * 4);
            }
            break;
        }
        case IMAGE_FILE_BMP:
            pixels = DecodeBMP(data, size, &w, &h);
            break;
        default:
            break;
    }
    if (!pixels) return nullptr;
    *width = w;
    *height = h;
    return pixels;
}
