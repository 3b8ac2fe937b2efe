#include "ReportPreviewer.h"

#include "AppContext.h"
#include "PreviewWindow.h"

namespace
{

class WindowPreviewer : public ReportPreviewer
{
public:
    void preview(Document doc, const PreviewOptions &options, AppContext &ctx,
                 QWidget *parent) override
    {
        PreviewWindow w(std::move(doc), ctx.dialogs, parent);
        w.setOptions(options);
        if (options.maximized)
            w.setWindowState(w.windowState() | Qt::WindowMaximized);
        w.exec();
    }
};

ReportPreviewer *s_current = nullptr;

} // namespace

ReportPreviewer &ReportPreviewer::current()
{
    static WindowPreviewer window;
    return s_current ? *s_current : window;
}

ReportPreviewer *ReportPreviewer::swap(ReportPreviewer *p)
{
    ReportPreviewer *old = s_current;
    s_current = p;
    return old;
}

PreviewRecorder::PreviewRecorder() : m_previous(swap(this)) {}

PreviewRecorder::~PreviewRecorder()
{
    swap(m_previous);
}

void PreviewRecorder::preview(Document doc, const PreviewOptions &options, AppContext &, QWidget *)
{
    m_previews.append({std::move(doc), options});
    if (onPreview)
        onPreview(m_previews.last().document);
}
