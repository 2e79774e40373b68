// The history of viewed files.
#include "core/Extension.h"
#include "shell/TForm1.h"

void TForm1::AddToHistory()
{
    const QString ext = fileExtension(st.cur_file);
    if (ext == QLatin1String(".exe") || ext == QLatin1String(".com"))
        return;
    const QString entry = st.cur_path + st.cur_file;
    if (st.hist_pos + 1 == st.hist_count)
        st.hist_list.append(entry);
    else
        st.hist_list.insert(st.hist_pos + 1, entry);
    ++st.hist_count;
    ++st.hist_pos;
}
