#pragma once
// Loader: a picture from bytes or from an address, shown as its only child (a
// Bitmap). Its LoaderInfo reports the outcome between ticks: COMPLETE once the
// content is in place, or IO_ERROR (a failed request, or bytes that are no PNG/JPEG).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/net/URLRequest.h"

namespace rt {

class Loader;
struct HttpAnswer;

class LoaderInfo : public EventDispatcher {
  public:
    std::string className() const override { return "LoaderInfo"; }
    static inline const std::string INIT = "init";

    Ref<Bitmap> content() const { return content_; }
    Loader* loader() const { return loader_; }
    const std::string& url() const { return url_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    uint64_t bytesLoaded = 0, bytesTotal = 0;
    int width = 0, height = 0;

  private:
    friend class Loader;
    Loader* loader_ = nullptr;
    Ref<Bitmap> content_;
    std::string url_;
    std::vector<uint8_t> bytes_;
};

class Loader : public DisplayObjectContainer {
  public:
    Loader();
    ~Loader() override;
    std::string className() const override { return "Loader"; }

    const Ref<LoaderInfo>& contentLoaderInfo() const { return info_; }
    Ref<Bitmap> content() const { return info_->content_; }

    // Both replace any load still running and any content shown.
    void load(const URLRequest& request);
    void loadBytes(const std::vector<uint8_t>& bytes);
    void close();   // drops a running load: no event of it follows
    void unload();  // removes the content

  private:
    void begin();
    void decoded(uint64_t generation, std::vector<uint8_t> bytes);
    void fail(const std::string& text, int errorID);

    Ref<LoaderInfo> info_;
    uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

}  // namespace rt
