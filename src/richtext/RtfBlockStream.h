#pragma once

#include "richtext/RtfModel.h"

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
// Back the other way go the blocks once written: the parsing thread, done with the file,
// frees them while the building goes on, in the memory it took them from.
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

    // The parsing side: hands over `blocks`, with the pictures of `model` not handed over yet.
    void put(std::vector<rtf::Block> blocks, const rtf::Model &model, int textWidth);
    // Nothing more comes (also when parsing failed).
    void close();

    // The building side: waits for what was put since the last take into `chunk`; false once
    // the stream is closed and everything was taken.
    bool take(Chunk &chunk);
    // Valid once a take returned true.
    const Start &start() const { return m_start; }

    // The building side: blocks written and no longer needed.
    void discard(std::vector<rtf::Block> blocks);
    // No more blocks come back (also when building failed); called more than once is once.
    void endDiscards();
    // The parsing side, once done: frees what comes back until endDiscards.
    void freeDiscarded();

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    Chunk m_pending;
    Start m_start;
    bool m_started = false;
    bool m_startTaken = false;
    bool m_closed = false;
    size_t m_picturesPut = 0;
    std::condition_variable m_discardedReady;
    std::vector<std::vector<rtf::Block>> m_discarded;
    bool m_discardsEnded = false;
};
