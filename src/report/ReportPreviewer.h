#pragma once

#include "Document.h"
#include "Report.h"

#include <QList>

#include <functional>

struct AppContext;
class QWidget;

// Where Report::preview() sends its document. The default opens the modal preview window;
// a PreviewRecorder takes its place while it lives, so that a test can see what a button
// would have previewed.
class ReportPreviewer
{
public:
    virtual ~ReportPreviewer() = default;
    virtual void preview(Document doc, const PreviewOptions &options, AppContext &ctx,
                         QWidget *parent) = 0;

    static ReportPreviewer &current();

protected:
    static ReportPreviewer *swap(ReportPreviewer *p);
};

// Records every preview instead of showing it, from its construction to its destruction.
class PreviewRecorder : public ReportPreviewer
{
public:
    struct Preview {
        Document document;
        PreviewOptions options;
    };

    PreviewRecorder();
    ~PreviewRecorder() override;
    PreviewRecorder(const PreviewRecorder &) = delete;
    PreviewRecorder &operator=(const PreviewRecorder &) = delete;

    void preview(Document doc, const PreviewOptions &options, AppContext &ctx,
                 QWidget *parent) override;

    int count() const { return int(m_previews.size()); }
    const QList<Preview> &previews() const { return m_previews; }
    const Document &last() const { return m_previews.last().document; }
    void clear() { m_previews.clear(); }
    // Runs for each preview, as the operator would look at it before closing it.
    std::function<void(const Document &)> onPreview;

private:
    ReportPreviewer *m_previous;
    QList<Preview> m_previews;
};
