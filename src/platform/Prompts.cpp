#include "platform/Prompts.h"

#include "platform/ScriptedPrompts.h"

namespace {
std::unique_ptr<Prompts> &installed()
{
    static std::unique_ptr<Prompts> prompts;
    return prompts;
}

QString &caption()
{
    static QString text;
    return text;
}
} // namespace

void Prompts::information(const QString &text)
{
    message({{}, text, Ok, Icon::Information, Ok});
}

void Prompts::error(const QString &text)
{
    message({{}, text, Ok, Icon::Critical, Ok});
}

bool Prompts::question(const QString &text, const QString &caption)
{
    return message({caption, text, Yes | No, Icon::Question, Yes}) == Yes;
}

Prompts &Prompts::instance()
{
    auto &prompts = installed();
    if (!prompts)
        prompts = std::make_unique<ScriptedPrompts>();
    return *prompts;
}

void Prompts::install(std::unique_ptr<Prompts> prompts)
{
    installed() = std::move(prompts);
}

void Prompts::setDefaultCaption(const QString &text)
{
    caption() = text;
}

QString Prompts::defaultCaption()
{
    return caption();
}
