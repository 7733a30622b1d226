#pragma once
// GPU copies of CPU-side assets (meshes, textures), keyed by the asset. An entry is uploaded on first use
// and again when the asset's version() changes; entries whose asset died are released by Sweep(). The
// cache holds weak_ptrs, so it never keeps an asset alive. Shared by the GL and headless backends so the
// bookkeeping is the same in both; the headless one stores no handle and only counts.
#include <cstdint>
#include <memory>
#include <unordered_map>

template <class Asset, class Handle>
class GpuCache {
public:
    // Returns the entry for this asset, calling upload(asset, handle) when it is new or stale.
    template <class Upload>
    Handle& Acquire(const std::shared_ptr<Asset>& asset, Upload&& upload) {
        Entry& e = entries_[asset.get()];
        // An expired entry at this address belongs to a dead asset whose memory was reused.
        const bool stale = !e.uploaded || e.asset.expired() || e.version != asset->version();
        if (stale) {
            e.asset = asset;
            e.version = asset->version();
            e.uploaded = true;
            upload(*asset, e.handle);
            ++uploads_;
        }
        return e.handle;
    }

    // Releases entries whose asset is gone.
    template <class Release>
    void Sweep(Release&& release) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.asset.expired()) {
                release(it->second.handle);
                it = entries_.erase(it);
                ++releases_;
            } else {
                ++it;
            }
        }
    }

    template <class Release>
    void ReleaseAll(Release&& release) {
        for (auto& [key, e] : entries_) release(e.handle);
        releases_ += entries_.size();
        entries_.clear();
    }

    size_t size() const { return entries_.size(); }
    uint64_t uploads() const { return uploads_; }
    uint64_t releases() const { return releases_; }

private:
    struct Entry {
        std::weak_ptr<Asset> asset;
        uint64_t version = 0;
        bool uploaded = false;
        Handle handle{};
    };
    std::unordered_map<const Asset*, Entry> entries_;
    uint64_t uploads_ = 0;
    uint64_t releases_ = 0;
};
