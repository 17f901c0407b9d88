#include "engine/gfx/ImagePrefetch.h"

#include "engine/gfx/MipChain.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace engine {
namespace {

struct Job {
    std::string path;
    ImagePrefetch::Keep keep{ImagePrefetch::Keep::Picture};
    bool started{false};
    bool done{false};
    DecodedPng result;
    std::size_t bytes{0}; // of the decoded picture or levels
};

// Decodes a file and keeps what the job wants of it.
DecodedPng Decode(const std::string& path, ImagePrefetch::Keep keep) {
    DecodedPng result = DecodePng(path);
    if (keep != ImagePrefetch::Keep::CoarseLevels || !result.image) return result;
    const Image& picture = *result.image;
    result.firstLevel = ExactHalvings(picture.width, picture.height);
    std::vector<Image> levels = MakeMipLevels(picture);
    if (result.firstLevel == 0) levels.insert(levels.begin(), picture);
    result.levels.assign(std::make_move_iterator(levels.begin() + std::max(0, result.firstLevel - 1)),
                         std::make_move_iterator(levels.end()));
    result.image.reset();
    return result;
}

std::size_t BytesOf(const DecodedPng& decoded) {
    std::size_t bytes = decoded.image ? decoded.image->rgba.size() : 0;
    for (const Image& level : decoded.levels)
        bytes += level.rgba.size();
    return bytes;
}

// The workers and their queue. Workers start with a prefetch and end as soon as the queue is empty, so
// an idle run keeps no threads; the pool's end at exit drops what is still queued and joins them.
class Pool final {
public:
    ~Pool() {
        std::unique_lock lock(_mutex);
        _stopping = true;
        _queue.clear();
        _room.notify_all();
        lock.unlock();
        for (std::thread& worker : _workers)
            if (worker.joinable()) worker.join();
    }

    void Start(const std::vector<std::filesystem::path>& files, ImagePrefetch::Keep keep) {
        std::lock_guard lock(_mutex);
        for (const std::filesystem::path& file : files) {
            const std::string path = file.string();
            if (!_seen.insert(path).second) continue;
            auto job = std::make_shared<Job>();
            job->path = path;
            job->keep = keep;
            _jobs.emplace(path, job);
            _queue.push_back(job);
        }
        if (_running == 0) {
            // Every worker of an earlier batch has let go of the lock for good and is ending.
            for (std::thread& worker : _workers)
                worker.join();
            _workers.clear();
        }
        const int wanted = std::min<int>(int(_queue.size()), Workers()) - _running;
        for (int i = 0; i < wanted; ++i) {
            ++_running;
            _workers.emplace_back([this] { Work(); });
        }
    }

    std::optional<DecodedPng> Take(const std::string& path) {
        std::shared_ptr<Job> job = Claim(path, [](const Job& j) { return j.keep == ImagePrefetch::Keep::Picture; });
        if (!job) return std::nullopt;
        return std::move(job->result);
    }

    std::vector<Image> TakeLevels(const std::string& path, int firstLevel) {
        // A picture decoded for its coarse levels only gives those from its first on.
        std::shared_ptr<Job> job =
            Claim(path, [](const Job& j) { return j.keep == ImagePrefetch::Keep::CoarseLevels; });
        if (!job || job->result.levels.empty() || firstLevel < job->result.firstLevel) return {};
        std::vector<Image>& levels = job->result.levels;
        levels.erase(levels.begin(), levels.begin() + std::min<std::ptrdiff_t>(firstLevel - job->result.firstLevel,
                                                                               std::ptrdiff_t(levels.size())));
        return std::move(levels);
    }

    void NoteRead(const std::string& path) {
        std::lock_guard lock(_mutex);
        _seen.insert(path);
    }

    int Pending() {
        std::lock_guard lock(_mutex);
        return int(_jobs.size());
    }

    std::size_t HeldBytes() {
        std::lock_guard lock(_mutex);
        return _heldBytes;
    }

private:
    // Takes a file's job out of the prefetch if `wanted` says so, finished: decoded here at once when no
    // worker has reached it yet (sooner than waiting for one), else waited for.
    template <class Wanted> std::shared_ptr<Job> Claim(const std::string& path, Wanted wanted) {
        std::unique_lock lock(_mutex);
        const auto it = _jobs.find(path);
        if (it == _jobs.end() || !wanted(*it->second)) return nullptr;
        std::shared_ptr<Job> job = it->second;
        _jobs.erase(it);
        if (!job->started) {
            std::erase(_queue, job);
            lock.unlock();
            job->result = Decode(path, job->keep);
            return job;
        }
        _finished.wait(lock, [&] { return job->done; });
        _heldBytes -= job->bytes;
        _room.notify_all();
        return job;
    }

    static int Workers() {
        const int cores = int(std::thread::hardware_concurrency());
        return std::clamp(cores - 1, 1, ImagePrefetch::MAX_WORKERS);
    }

    void Work() {
        std::unique_lock lock(_mutex);
        while (!_stopping && !_queue.empty()) {
            if (_heldBytes >= ImagePrefetch::MAX_AHEAD_BYTES) {
                // Far enough ahead: the next picture waits until a loader takes one (or decodes it itself).
                _room.wait(lock);
                continue;
            }
            std::shared_ptr<Job> job = _queue.front();
            _queue.pop_front();
            job->started = true;
            lock.unlock();
            DecodedPng result = Decode(job->path, job->keep);
            lock.lock();
            job->bytes = BytesOf(result);
            job->result = std::move(result);
            job->done = true;
            // A picture taken while it was decoded is no longer in _jobs: it is not held by the prefetch.
            if (_jobs.contains(job->path) && _jobs.at(job->path) == job)
                _heldBytes += job->bytes;
            else
                job->bytes = 0;
            _finished.notify_all();
        }
        // The decoder's working buffers came from this thread's own malloc arena, which would keep their
        // pages for the rest of the run: the last worker of a batch gives them back.
        if (--_running == 0) malloc_trim(0); // joined by the next Start or the pool's end
    }

    std::mutex _mutex;
    std::condition_variable _finished;
    std::condition_variable _room;                     // a decoded picture was taken
    std::deque<std::shared_ptr<Job>> _queue;           // not started yet, oldest first
    std::map<std::string, std::shared_ptr<Job>> _jobs; // prefetched and not taken, by path
    std::set<std::string> _seen;                       // prefetched or read once: never prefetched again
    std::vector<std::thread> _workers;
    std::size_t _heldBytes{0}; // decoded, in _jobs, not taken
    int _running{0};
    bool _stopping{false};
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void ImagePrefetch::Start(const std::vector<std::filesystem::path>& files, Keep keep) {
    ThePool().Start(files, keep);
}

std::optional<DecodedPng> ImagePrefetch::Take(const std::string& path) {
    return ThePool().Take(path);
}

std::vector<Image> ImagePrefetch::TakeLevels(const std::string& path, int firstLevel) {
    return ThePool().TakeLevels(path, firstLevel);
}

void ImagePrefetch::NoteRead(const std::string& path) {
    ThePool().NoteRead(path);
}

int ImagePrefetch::Pending() {
    return ThePool().Pending();
}

std::size_t ImagePrefetch::HeldBytes() {
    return ThePool().HeldBytes();
}

} // namespace engine
