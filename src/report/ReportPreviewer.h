#pragma once

#include "Document.h"
#include "Report.h"

#include <QList>

#include <functional>

struct AppContext;
class QWidget;

// Where Report::preview() sends its document: the context's previewer (AppContext::previewer)
// or, when it has none, the modal preview window. A PreviewRecorder takes the context's place
// while it lives, so that a test can see what a button would have previewed.
class ReportPreviewer
{
public:
    virtual ~ReportPreviewer() = default;
    virtual void preview(Document doc, const PreviewOptions &options, AppContext &ctx,
                         QWidget *parent) = 0;

    // Shows a laid-out document through the context's previewer.
    static void show(Document doc, const PreviewOptions &options, AppContext &ctx, QWidget *parent);
};

// Records every preview of one context instead of showing it, from its construction to its
// destruction.
class PreviewRecorder : public ReportPreviewer
{
public:
    struct Preview {
        Document document;
        PreviewOptions options;
    };

    explicit PreviewRecorder(AppContext &ctx);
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
    AppContext &m_ctx;
    ReportPreviewer *m_previous;
    QList<Preview> m_previews;
};
