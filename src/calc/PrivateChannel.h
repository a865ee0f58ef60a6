#pragma once

#include <QByteArray>

// The standard output of a helper process taken for the helper's own words before a plug-in
// is loaded into it: the descriptor is moved aside, and standard input and output are pointed
// at the null device, so that whatever the plug-in prints (or reads) never reaches the program
// at the other end of the pipe.
class PrivateChannel
{
public:
    // Reads one line of at most `maxLine` bytes from standard input (without its end), then
    // takes standard output for the channel. Call before the plug-in is loaded.
    static PrivateChannel take(QByteArray *firstLine, int maxLine = 256);

    // A plug-in that crashes in a helper leaves nothing behind: no core file in the user's
    // folder, no error report window on Windows (the program reads the crash from the exit
    // code).
    static void quietCrashes();

    bool isValid() const { return m_out >= 0; }
    // Reads exactly `size` bytes; false at the end of input or on an error.
    bool readExactly(char *data, qint64 size) const;
    // Writes all of `bytes`; false when the other end is gone.
    bool writeAll(const QByteArray &bytes) const;

private:
    int m_in = -1;
    int m_out = -1;
};
