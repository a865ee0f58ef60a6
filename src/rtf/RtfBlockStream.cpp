#include "rtf/RtfBlockStream.h"

#include <iterator>

void RtfBlockStream::put(std::vector<rtf::Block> blocks, const rtf::Model &model, int textWidth)
{
    // What came back meanwhile is freed now, while the parse goes on: its memory serves the
    // blocks parsed next, and the parse takes little more from the system than the building
    // holds at a time, instead of the whole file's worth each read (which glibc hands back to
    // the system at the end, to be faulted in anew by the next).
    std::vector<Chunk> done;
    {
        const std::lock_guard lock(m_mutex);
        takeDiscarded(done);
        if (!m_started) {
            m_start = Start::of(model, textWidth);
            m_started = true;
        }
        for (; m_picturesPut < model.pictures.size(); ++m_picturesPut)
            m_pending.pictures.push_back(model.pictures[m_picturesPut]);
        if (m_pending.blocks.empty())
            m_pending.blocks = std::move(blocks);
        else
            std::move(blocks.begin(), blocks.end(), std::back_inserter(m_pending.blocks));
    }
    m_ready.notify_one();
    done.clear(); // outside the lock
}

void RtfBlockStream::takeDiscarded(std::vector<Chunk> &into)
{
    // Moved out rather than swapped: the vector that held them is the building thread's.
    into.reserve(into.size() + m_discarded.size());
    std::move(m_discarded.begin(), m_discarded.end(), std::back_inserter(into));
    m_discarded.clear();
}

void RtfBlockStream::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_ready.notify_one();
}

bool RtfBlockStream::take(Chunk &chunk)
{
    std::unique_lock lock(m_mutex);
    // The first hand-over counts even when it brings nothing, for its start.
    const auto waiting = [this] {
        return !m_pending.blocks.empty() || !m_pending.pictures.empty() || (m_started && !m_startTaken);
    };
    m_ready.wait(lock, [&] { return m_closed || waiting(); });
    if (!waiting())
        return false;
    m_startTaken = true;
    chunk = std::exchange(m_pending, Chunk());
    return true;
}

void RtfBlockStream::discard(Chunk chunk)
{
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_discarded.push_back(std::move(chunk));
        // Waking the other thread costs a call into the system: it frees a few at a time.
        wake = m_discarded.size() >= DiscardsPerWake;
    }
    if (wake)
        m_discardedReady.notify_one();
}

void RtfBlockStream::endDiscards()
{
    {
        const std::lock_guard lock(m_mutex);
        m_discardsEnded = true;
    }
    m_discardedReady.notify_one();
}

void RtfBlockStream::freeDiscarded()
{
    for (;;) {
        std::vector<Chunk> batch;
        {
            std::unique_lock lock(m_mutex);
            m_discardedReady.wait(lock, [this] { return m_discardsEnded || !m_discarded.empty(); });
            if (m_discarded.empty()) {
                // The start too was made here (put), and the building is done with it.
                m_start = Start();
                return;
            }
            takeDiscarded(batch);
        }
        batch.clear(); // outside the lock
    }
}
