/*
 * Sends a document to the context's installed previewer or, lacking one, to a modal preview
 * window. A recorder installs itself on construction and puts the earlier previewer back on
 * destruction.
 */
#include "ReportPreviewer.h"

#include "AppContext.h"
#include "PreviewWindow.h"

void ReportPreviewer::show(Document doc, const PreviewOptions &options, AppContext &ctx,
                           QWidget *parent)
{
    if (ctx.previewer) {
        ctx.previewer->preview(std::move(doc), options, ctx, parent);
        return;
    }
    PreviewWindow w(std::move(doc), ctx.dialogs, parent);
    w.setOptions(options);
    if (options.maximized)
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
    w.exec();
}

// Keeping the previous previewer lets nested recorders, destroyed in reverse order, hand the
// context back one by one.
PreviewRecorder::PreviewRecorder(AppContext &ctx) : m_ctx(ctx), m_previous(ctx.previewer)
{
    ctx.previewer = this;
}

PreviewRecorder::~PreviewRecorder()
{
    m_ctx.previewer = m_previous;
}

void PreviewRecorder::preview(Document doc, const PreviewOptions &options, AppContext &, QWidget *)
{
    m_previews.append({std::move(doc), options});
    if (onPreview)
        onPreview(m_previews.last().document);
}
