#include "unit2.h"

#include "platform/button.h"
#include "platform/layoutloader.h"

TForm2 *Form2 = nullptr;

namespace {

using namespace layout;

constexpr Control controls[] = {
    {.name = "Button1", .kind = "button", .geometry = {96, 272, 105, 25}, .text = u"ОК", .tabOrder = 0, .on = Event{"click", "Button1Click"}},
};

constexpr FormLayout form2Layout{.caption = u"Маятница", .geometry = {114, 103, 492, 329}, .controls = controls};

} // namespace

TForm2::TForm2()
{
    LayoutLoader::apply(*this, form2Layout, {{"Button1", Button1}}, {{"Button1Click", &TForm2::Button1Click}});
}

void TForm2::Button1Click()
{
    close();
}
