#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

class QIODevice;
class QFile;

// An archive that cannot be read at all: its header is unreadable, or a segment being passed
// over lacks its tag. It reaches the caller of restore() instead of OnError.
class BackupError : public std::runtime_error
{
public:
    BackupError(int code, const QString &text)
        : std::runtime_error(text.toStdString()), m_code(code), m_text(text)
    {
    }
    int code() const { return m_code; }
    QString text() const { return m_text; }

private:
    int m_code;
    QString m_text;
};

// Where the archiver turns to the operator when the owner left OnNeedDisk or OnError
// unassigned. The window routes these through its Dialogs; without one, volumes follow
// without asking and errors stay in lastError().
class BackupPrompter
{
public:
    virtual ~BackupPrompter() = default;
    // An information box with OK and Cancel; false for Cancel.
    virtual bool askVolume(const QString &text) = 0;
    // An error box with an OK button.
    virtual void showError(const QString &text) = 0;
};

// Packs files into a compressed ".bck" archive, split over volumes of limited size when asked,
// and unpacks such an archive again. Qt Core and zlib only: it runs in the window and in the
// command-line backup alike. Memory stays fixed: files go through one piece at a time.
class TBackupFile
{
public:
    enum BackupMode { bmAll, bmIncremental };
    enum CompressionLevel { clFastest, clNone, clDefault, clMax };
    enum RestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
    enum Error {
        NoError = 0,
        CannotReadFile = 1,
        OverwriteFailed = 2,
        CannotReadArchive = 3,
        CannotWriteArchive = 4,
        InvalidArchive = 5,
        CompressionFailed = 6,
        CannotCreateFileList = 7
    };

    using ProgressEvent =
        std::function<void(TBackupFile &sender, const QString &fileName, int percent, bool &cont)>;
    using NeedDiskEvent = std::function<void(TBackupFile &sender, quint16 diskId, bool &cont)>;
    // fileAge is the archived date-time in the MS-DOS format.
    using RestoreFileEvent = std::function<void(TBackupFile &sender, QString &fileName,
                                                qint32 fileAge, bool &doRestore)>;
    using FileRestoredEvent =
        std::function<void(TBackupFile &sender, const QString &fileName, QIODevice &stream)>;
    using ErrorEvent = std::function<void(TBackupFile &sender, int error, const QString &text)>;

    // The archive name that selects the stream given to setStream().
    static QString streamName() { return QStringLiteral(":STREAM"); }
    static QString errorText(int code);

    TBackupFile();
    ~TBackupFile();
    TBackupFile(const TBackupFile &) = delete;
    TBackupFile &operator=(const TBackupFile &) = delete;

    QString version() const { return QStringLiteral("5.10"); }
    void setVersion(const QString &) {} // fixed; assignments are ignored

    QString backupTitle() const { return m_title; }
    void setBackupTitle(const QString &title) { m_title = title; }
    BackupMode backupMode() const { return m_backupMode; }
    void setBackupMode(BackupMode mode);
    CompressionLevel compressionLevel() const { return m_level; }
    void setCompressionLevel(CompressionLevel level) { m_level = level; }
    RestoreMode restoreMode() const { return m_restoreMode; }
    void setRestoreMode(RestoreMode mode) { m_restoreMode = mode; }
    qint32 maxSize() const { return m_maxSize; }
    void setMaxSize(qint32 bytes) { m_maxSize = bytes; }
    bool setArchiveFlag() const { return m_setArchiveFlag; }
    void setSetArchiveFlag(bool on) { m_setArchiveFlag = on; }
    bool restoreFullPath() const { return m_restoreFullPath; }
    void setRestoreFullPath(bool on) { m_restoreFullPath = on; }
    bool saveFileID() const { return m_saveFileID; }
    void setSaveFileID(bool on) { m_saveFileID = on; }

    ProgressEvent onProgress;
    NeedDiskEvent onNeedDisk;
    RestoreFileEvent onRestoreFile;
    FileRestoredEvent onFileRestored;
    ErrorEvent onError;

    void setPrompter(BackupPrompter *prompter) { m_prompter = prompter; }
    // The caller's open stream, used when the archive name is ":STREAM".
    void setStream(QIODevice *stream) { m_stream = stream; }
    // Further files never to pack (an older copy of the archive being replaced).
    void setExcludedFiles(const QStringList &paths) { m_excluded = paths; }

    // Packs the files named by the file patterns (a path with a mask; " /s" at the end also
    // takes every subfolder). True when the whole archive, end mark included, was written.
    bool backup(const QStringList &specifications, const QString &archiveName);
    // Unpacks into targetFolder (empty: back to the archived paths). True when no error
    // occurred, nothing was cancelled and the archive read to its end mark agrees with its
    // header (file count and total) and with its file list (each file's size); volumes must
    // follow one another in order. Throws BackupError for an unreadable header and for a
    // segment without its tag that was being passed over.
    bool restore(const QString &archiveName, const QString &targetFolder);
    // Clears the continue flag; the running operation stops after the current piece.
    void cancel() { m_continue = false; }

    // The files backup() would take, in packing order (absolute paths).
    QStringList collect(const QStringList &specifications, const QString &archiveName) const;

    bool busy() const { return m_busy; }
    int lastError() const { return m_error; }
    // What the error code alone does not say, in Portuguese for the operator: an archive whose
    // volumes come out of order, or whose contents disagree with its header or file list.
    // Empty otherwise.
    QString lastErrorDetail() const { return m_errorDetail; }
    QString currentFile() const { return m_currentFile; }
    qint64 totalBytes() const { return m_total; }
    qint64 processedBytes() const { return m_processed; }
    qint64 archiveBytes() const { return m_archiveBytes; }
    int fileCount() const { return m_fileCount; }
    // Title of the archive read last.
    QString archiveTitle() const { return m_readTitle; }

private:
    struct Packer;
    struct Unpacker;
    friend struct Packer;
    friend struct Unpacker;

    void setError(int code);
    void setError(int code, const QString &detail);
    void progress(const QString &fileName, int percent);
    void progressOf(const QString &fileName);
    bool needDisk(int volume);
    void reportError();
    static void letInterfaceBreathe();

    QString m_title;
    BackupMode m_backupMode = bmAll;
    CompressionLevel m_level = clFastest;
    RestoreMode m_restoreMode = rmAll;
    qint32 m_maxSize = 0;
    bool m_setArchiveFlag = false;
    bool m_restoreFullPath = false;
    bool m_saveFileID = false;

    BackupPrompter *m_prompter = nullptr;
    QIODevice *m_stream = nullptr;
    QStringList m_excluded;

    bool m_continue = false;
    bool m_busy = false;
    int m_error = 0;
    QString m_errorDetail;
    QString m_currentFile;
    qint64 m_total = 0;
    qint64 m_processed = 0;
    qint64 m_archiveBytes = 0;
    int m_fileCount = 0;
    QString m_readTitle;
};
