#include "ordered_batch.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace frecuencias {

namespace {

FileOutput Process(const OrderedBatch& batch, BatchItem& item)
{
    return item.path.empty() ? std::move(item.problem) : batch.analyse(item.path);
}

class Ring {
public:
    Ring(const OrderedBatch& batch, std::size_t slots) : batch_(batch), slots_(slots) {}

    // A worker: takes entries in sequence order while there is room in the ring, analyses them
    // outside any lock and leaves each result in its slot.
    void Work()
    {
        for (;;) {
            std::size_t ticket = 0;
            std::optional<BatchItem> item;
            {
                // The sequence is read by one worker at a time, so tickets follow its order. The
                // ring's own lock is not held meanwhile: a list read from a slow pipe does not
                // keep the writer from the results already there.
                const std::lock_guard sequenceLock(sequenceMutex_);
                if (!WaitForRoom()) {
                    return;
                }
                item = batch_.next();
                if (!item) {
                    End();
                    return;
                }
                ticket = taken_++;
            }
            FileOutput result = Process(batch_, *item);
            const std::lock_guard lock(ringMutex_);
            Slot& slot = slots_[ticket % slots_.size()];
            slot.result = std::move(result);
            slot.ready = true;
            if (ticket == written_) {
                resultReady_.notify_one();
            }
        }
    }

    // The calling thread: writes the results in ticket order until the last one, or until a write
    // fails, which stops the workers.
    void Write()
    {
        for (;;) {
            FileOutput result;
            {
                std::unique_lock lock(ringMutex_);
                Slot& slot = slots_[written_ % slots_.size()];
                resultReady_.wait(lock, [&] { return slot.ready || (ended_ && written_ == total_); });
                if (!slot.ready) {
                    return;
                }
                result = std::move(slot.result);
                slot.result = FileOutput{};
                slot.ready = false;
                ++written_;
            }
            roomFreed_.notify_all();
            if (!batch_.write(std::move(result))) {
                {
                    const std::lock_guard lock(ringMutex_);
                    stopped_ = true;
                }
                roomFreed_.notify_all();
                return;
            }
        }
    }

private:
    struct Slot {
        FileOutput result;
        bool ready = false;
    };

    // With the sequence lock held: waits until the next ticket has a free slot (its slot's last
    // result is written). False when the batch was stopped or the sequence has ended.
    bool WaitForRoom()
    {
        std::unique_lock lock(ringMutex_);
        roomFreed_.wait(lock, [&] { return stopped_ || ended_ || taken_ - written_ < slots_.size(); });
        return !stopped_ && !ended_;
    }

    // With the sequence lock held: the sequence gave its last entry.
    void End()
    {
        {
            const std::lock_guard lock(ringMutex_);
            ended_ = true;
            total_ = taken_;
        }
        resultReady_.notify_all();
        roomFreed_.notify_all();
    }

    const OrderedBatch& batch_;
    std::mutex sequenceMutex_; // guards the sequence and taken_
    std::size_t taken_ = 0;    // tickets handed out
    std::mutex ringMutex_;     // guards the slots and everything below
    std::vector<Slot> slots_;
    std::size_t written_ = 0; // results written, the ticket the writer waits for
    std::size_t total_ = 0;   // the number of entries, once the sequence has ended
    bool ended_ = false;
    bool stopped_ = false;
    std::condition_variable resultReady_; // the writer's slot was filled, or the sequence ended
    std::condition_variable roomFreed_;   // a slot was written out, or the batch ended or stopped
};

} // namespace

void RunOrderedBatch(const OrderedBatch& batch, unsigned workers, std::size_t slots)
{
    if (workers <= 1) {
        while (std::optional<BatchItem> item = batch.next()) {
            if (!batch.write(Process(batch, *item))) {
                return;
            }
        }
        return;
    }
    Ring ring(batch, std::max<std::size_t>(slots, 1));
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        threads.emplace_back([&ring] { ring.Work(); });
    }
    ring.Write();
}

} // namespace frecuencias
