// SDL2 is opened when the first window or sound device asks for it instead of when the program
// starts: a headless run then maps none of the fifty-odd libraries SDL2 brings with it (about a
// tenth of a headless start). Every SDL function the runtime calls is defined here and forwards
// to the library's own; without the library each reports failure as SDL would, so the callers'
// own fallbacks (no window: headless; no sound device: silence) apply.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace {

void* sdlLibrary() {
    static void* const handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <typename F>
F sdlFunction(const char* name) {
    void* lib = sdlLibrary();
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

}  // namespace

#define GLIM_SDL(ret, name, params, args, failed)                          \
    extern "C" ret SDLCALL name params {                                   \
        static const auto real = sdlFunction<ret(SDLCALL*) params>(#name); \
        return real ? real args : failed;                                  \
    }
#define GLIM_SDL_VOID(name, params, args)                                     \
    extern "C" void SDLCALL name params {                                     \
        static const auto real = sdlFunction<void(SDLCALL*) params>(#name);   \
        if (real) real args;                                                  \
    }

GLIM_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
GLIM_SDL_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
GLIM_SDL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
GLIM_SDL(int, SDL_GetDesktopDisplayMode, (int index, SDL_DisplayMode* mode), (index, mode), -1)

GLIM_SDL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
         (title, x, y, w, h, flags), nullptr)
GLIM_SDL_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
GLIM_SDL_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
GLIM_SDL_VOID(SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
GLIM_SDL(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
GLIM_SDL(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
GLIM_SDL(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
GLIM_SDL(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info), SDL_FALSE)
GLIM_SDL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)

GLIM_SDL(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags), (window, index, flags),
         nullptr)
GLIM_SDL_VOID(SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
GLIM_SDL(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h), -1)
GLIM_SDL(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
         (renderer, format, access, w, h), nullptr)
GLIM_SDL_VOID(SDL_DestroyTexture, (SDL_Texture * texture), (texture))
GLIM_SDL(int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
         (texture, rect, pixels, pitch), -1)
GLIM_SDL(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
GLIM_SDL(int, SDL_RenderCopy, (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst),
         (renderer, texture, src, dst), -1)
GLIM_SDL_VOID(SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))

GLIM_SDL(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id), nullptr)
GLIM_SDL_VOID(SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
GLIM_SDL_VOID(SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
GLIM_SDL(int, SDL_ShowCursor, (int toggle), (toggle), -1)

GLIM_SDL(SDL_AudioDeviceID, SDL_OpenAudioDevice,
         (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int changes),
         (device, iscapture, desired, obtained, changes), 0)
GLIM_SDL_VOID(SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
GLIM_SDL_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
