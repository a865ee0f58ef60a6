#pragma once

#include "rtf/RtfModel.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

// The body's blocks handed from the thread that parses a file to the one that builds its
// document, as they are finished, so that parsing and building overlap. With them go the
// pictures parsed since, and, once, what else the builder reads of the model (fonts, colours,
// defaults, the text width) as it stood at the first hand-over: the reader compares that with
// the finished model and builds again in the rare file that changes it later.
//
// Back the other way go the blocks once written, and the vectors they came in: the parsing
// thread frees them at each hand-over and, done with the file, while the building goes on.
// What a thread allocated
// is best freed by that thread: glibc keeps a freed small block in a cache of the thread that
// freed it and serves that thread's next allocation of its size from it, whichever thread's
// heap it belongs to; every reallocation of such a block then waits for the other heap's lock.
class RtfBlockStream
{
public:
    struct Start {
        QHash<int, rtf::Font> fonts;
        std::vector<QColor> colors;
        int defaultFont = 0;
        int defaultTab = 720;
        int textWidth = 0;

        static Start of(const rtf::Model &model, int textWidth)
        {
            return {model.fonts, model.colors, model.defaultFont, model.defaultTab, textWidth};
        }
        // Gives `model` what the builder reads of it besides blocks and pictures.
        void applyTo(rtf::Model &model) const
        {
            model.fonts = fonts;
            model.colors = colors;
            model.defaultFont = defaultFont;
            model.defaultTab = defaultTab;
        }
        bool operator==(const Start &) const = default;
    };
    struct Chunk {
        std::vector<rtf::Block> blocks;
        std::vector<rtf::Picture> pictures;
    };

    // The parsing side: hands over `blocks`, with the pictures of `model` not handed over yet,
    // and frees what came back since the last put.
    void put(std::vector<rtf::Block> blocks, const rtf::Model &model, int textWidth);
    // Nothing more comes (also when parsing failed).
    void close();

    // The building side: waits for what was put since the last take into `chunk`; false once
    // the stream is closed and everything was taken.
    bool take(Chunk &chunk);
    // Valid once a take returned true, until endDiscards.
    const Start &start() const { return m_start; }

    // The building side: what it took and no longer needs (blocks written, emptied vectors).
    void discard(Chunk chunk);
    // No more blocks come back (also when building failed); called more than once is once.
    void endDiscards();
    // The parsing side, once done: frees what comes back until endDiscards.
    void freeDiscarded();

private:
    // Under the lock: what came back, moved into `into`.
    void takeDiscarded(std::vector<Chunk> &into);

    static constexpr size_t DiscardsPerWake = 4;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    Chunk m_pending;
    Start m_start;
    bool m_started = false;
    bool m_startTaken = false;
    bool m_closed = false;
    size_t m_picturesPut = 0;
    std::condition_variable m_discardedReady;
    std::vector<Chunk> m_discarded; // grown by the building thread, emptied by the other
    bool m_discardsEnded = false;
};
