// Image files in and out of Texture2D, through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/ImageFiles.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Copies the rows into a bottom-up buffer, so source row y lands in row height - 1 - y. With a
// height of 3, the top row goes to row 2 and the last one to row 0.
std::unique_ptr<Texture2D> detail::TextureFromTopDownRows(const void* pixels, int pitch, int width,
                                                          int height) {
    auto texture = std::make_unique<Texture2D>(width, height);
    std::vector<Color32> rows(static_cast<size_t>(width) * height);
    // Rows are copied one at a time because pitch, the byte distance between source rows, can
    // exceed width * 4 when a surface pads its rows. The padding is left behind.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rows[static_cast<size_t>(height - 1 - y) * width],
                    static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                    static_cast<size_t>(width) * 4);
    texture->SetPixels(rows);
    texture->Apply();
    return texture;
}

namespace {

// An SDL stream that appends what is written to a byte vector.
struct VectorStream {
    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Bytes(rw).size()); }
    // Moves only the position and leaves the bytes alone. A position past the end is allowed, and
    // the next Write grows the vector to reach it.
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Position(rw) : Size(rw);
        Position(rw) = base + offset;
        return Position(rw);
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    // Overwrites at the current position and grows the vector only when the write passes its end.
    // With 10 bytes held and the position at 8, writing 4 bytes makes the size 12 and the position
    // 12.
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        auto& bytes = Bytes(rw);
        const size_t n = size * count;
        const size_t at = static_cast<size_t>(Position(rw));
        if (bytes.size() < at + n) bytes.resize(at + n);
        std::memcpy(bytes.data() + at, data, n);
        Position(rw) += static_cast<Sint64>(n);
        return count;
    }
    // Has nothing to free, since the stream, the vector and the position are locals of
    // EncodeToPNG.
    static int Close(SDL_RWops*) { return 0; }
    static std::vector<uint8_t>& Bytes(SDL_RWops* rw) {
        return *static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    }
    static Sint64& Position(SDL_RWops* rw) { return *static_cast<Sint64*>(rw->hidden.unknown.data2); }
};

}  // namespace

// An empty result means failure, with the reason logged. The PNG is built in memory through
// VectorStream.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) {
        Log::Error("Texture2D::EncodeToPNG: the texture is empty", this);
        return out;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(Format("Texture2D::EncodeToPNG: {0}", SDL_GetError()), this);
        return out;
    }
    // Image rows run top-down; ours bottom-up.
    for (int y = 0; y < height_; ++y)
        std::memcpy(
            static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(height_ - 1 - y) * surface->pitch,
            &pixels_[static_cast<size_t>(y) * width_], static_cast<size_t>(width_) * 4);
    // The stream holds bare pointers to out and position, so both have to outlive the save call.
    Sint64 position = 0;
    SDL_RWops rw{};
    rw.size = &VectorStream::Size;
    rw.seek = &VectorStream::Seek;
    rw.read = &VectorStream::Read;
    rw.write = &VectorStream::Write;
    rw.close = &VectorStream::Close;
    rw.type = SDL_RWOPS_UNKNOWN;
    rw.hidden.unknown.data1 = &out;
    rw.hidden.unknown.data2 = &position;
    // The last argument, 0, tells SDL_image not to close the stream itself. On failure, bytes
    // already written are dropped so that no partial PNG is returned.
    if (IMG_SavePNG_RW(surface, &rw, 0) != 0) {
        Log::Error(Format("Texture2D::EncodeToPNG: {0}", SDL_GetError()), this);
        out.clear();
    }
    SDL_FreeSurface(surface);
    return out;
}

std::unique_ptr<Texture2D> Texture2D::LoadFile(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::Error(Format("{0}: not a readable image ({1})", file, IMG_GetError()));
        return nullptr;
    }
    // Conversion gives four bytes per pixel whatever the file's format was, which is the layout
    // TextureFromTopDownRows copies.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba || rgba->w > MaxSize || rgba->h > MaxSize) {
        Log::Error(
            Format("{0}: cannot be used as a texture ({1})", file, rgba ? "too large" : SDL_GetError()));
        if (rgba) SDL_FreeSurface(rgba);
        return nullptr;
    }
    // The pixels are copied into the texture, so the surface can be freed straight after.
    auto texture = detail::TextureFromTopDownRows(rgba->pixels, rgba->pitch, rgba->w, rgba->h);
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace engine
