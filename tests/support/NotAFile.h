#pragma once
// Paths given to a reader or writer that are no regular file, each with what
// it says of it: a folder, a device and a pipe (watched: a reader must never
// open it). Beside them a 100 GB file that is sparse, so it takes no disk.
// All lie in the test's own folder, so a writer whose refusal breaks replaces
// nothing of the machine's: the device is a node of its own, made like the
// null device, which only root may make; elsewhere the device case is left
// out and the test says it was skipped.

#include "tests/support/FifoWatch.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

class NotAFilePaths {
public:
    struct Case {
        QString path;
        QString reason;
    };

    explicit NotAFilePaths(const QString& folder)
        : m_folder(QDir(folder).filePath(QStringLiteral("a folder"))),
          m_device(QDir(folder).filePath(QStringLiteral("device"))),
          m_fifo(QDir(folder).filePath(QStringLiteral("pipe"))),
          m_huge(QDir(folder).filePath(QStringLiteral("huge")))
    {
        QDir().mkpath(m_folder);
        QFile huge(m_huge);
        m_made = m_fifo.made() && huge.open(QIODevice::WriteOnly) && huge.resize(100LL << 30);
        m_deviceMade = ::mknod(QFile::encodeName(m_device).constData(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
        // The test goes on with the other cases; the skip is only told.
        if (!m_deviceMade) [] { GTEST_SKIP() << "The device case is skipped: making a device node needs root."; }();
    }

    bool made() const { return m_made; }
    std::vector<Case> cases() const
    {
        std::vector<Case> all{{m_folder, m_folder + QStringLiteral(" is a folder, not a file.")}};
        if (m_deviceMade) all.push_back({m_device, m_device + QStringLiteral(" is a device, not a file.")});
        all.push_back({m_fifo.path(), m_fifo.path() + QStringLiteral(" is a pipe, not a file.")});
        return all;
    }
    // Empty when no device node could be made.
    QString device() const { return m_deviceMade ? m_device : QString(); }
    const QString& hugeFile() const { return m_huge; }
    int pipeOpened() const { return m_fifo.timesOpened(); }

private:
    QString m_folder;
    QString m_device;
    FifoWatch m_fifo;
    QString m_huge;
    bool m_made = false;
    bool m_deviceMade = false;
};
