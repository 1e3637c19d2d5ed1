// libcurl is opened when the first HTTP client is made instead of when the program starts: a run
// that asks for nothing over the network then maps none of the twenty-odd libraries libcurl
// brings with it (TLS, Kerberos, LDAP, SSH), nor runs their start-up code, about a tenth of a
// headless start. Every libcurl function the runtime calls is defined here and forwards to the
// library's own; without the library each reports failure as libcurl would, so every request
// ends with an error answer.
#define CURL_DISABLE_TYPECHECK  // these are the functions themselves, not calls to check
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <mutex>
#include <thread>

namespace {

void* curlLibrary() {
    static void* const handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <typename F>
F curlFunction(const char* name) {
    void* lib = curlLibrary();
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

// The thread that opens the library ahead, joined when the process ends: it touches nothing
// but the library's handle.
struct Opener {
    std::thread thread;
    ~Opener() {
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

namespace rt {

void openCurlAhead() {
    static Opener opener;
    static std::once_flag once;
    std::call_once(once, [] { opener.thread = std::thread([] { (void)curlLibrary(); }); });
}

}  // namespace rt

#define GLIM_CURL(ret, name, params, args, failed)                     \
    extern "C" ret name params {                                       \
        static const auto real = curlFunction<ret(*) params>(#name);   \
        return real ? real args : failed;                              \
    }
#define GLIM_CURL_VOID(name, params, args)                               \
    extern "C" void name params {                                        \
        static const auto real = curlFunction<void(*) params>(#name);    \
        if (real) real args;                                             \
    }

GLIM_CURL(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
GLIM_CURL(CURL*, curl_easy_init, (), (), nullptr)
GLIM_CURL_VOID(curl_easy_cleanup, (CURL * easy), (easy))
GLIM_CURL(const char*, curl_easy_strerror, (CURLcode code), (code), "libcurl could not be loaded")
GLIM_CURL(curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text), nullptr)
GLIM_CURL_VOID(curl_slist_free_all, (curl_slist * list), (list))

GLIM_CURL(CURLM*, curl_multi_init, (), (), nullptr)
GLIM_CURL(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)
GLIM_CURL(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy), CURLM_BAD_HANDLE)
GLIM_CURL(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy), CURLM_BAD_HANDLE)
GLIM_CURL(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running), CURLM_BAD_HANDLE)
GLIM_CURL(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left), nullptr)
GLIM_CURL(CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)

// Without the library the client's worker still waits between its rounds instead of spinning.
extern "C" CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready) {
    static const auto real = curlFunction<CURLMcode (*)(CURLM*, curl_waitfd*, unsigned int, int, int*)>("curl_multi_poll");
    if (real) return real(multi, extra, count, timeoutMs, ready);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(timeoutMs, 0, 100)));
    return CURLM_BAD_HANDLE;
}

// libcurl's own declarations end their named parameters with one of its enums, which travels
// as an int: va_start needs only its place.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The option's number says the type of its one argument (curl.h, CURLOPTTYPE_*); each is read
// as what it is and handed on as that.
extern "C" CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    static const auto real = curlFunction<CURLcode (*)(CURL*, CURLoption, ...)>("curl_easy_setopt");
    if (!real) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(easy, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(easy, option, va_arg(ap, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(easy, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(easy, option, va_arg(ap, curl_off_t));
    else
        result = real(easy, option, va_arg(ap, void*));
    va_end(ap);
    return result;
}

// Every piece of information is written through a pointer.
extern "C" CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    static const auto real = curlFunction<CURLcode (*)(CURL*, CURLINFO, ...)>("curl_easy_getinfo");
    if (!real) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    void* out = va_arg(ap, void*);
    va_end(ap);
    return real(easy, info, out);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
