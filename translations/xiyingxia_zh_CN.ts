<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>FileDialog</name>
    <message>
        <source>指定快播主程序文件，用于双击播放快播资源</source>
        <translation>指定快播主程序文件，用于双击播放快播资源</translation>
    </message>
    <message>
        <source>快播主程序(QvodPlayer.exe)|QvodPlayer.exe|程序文件|*.exe|全部文件|*.*</source>
        <extracomment>Pairs of a description and its patterns, all separated by &quot;|&quot;.</extracomment>
        <translation>快播主程序(QvodPlayer.exe)|QvodPlayer.exe|程序文件|*.exe|全部文件|*.*</translation>
    </message>
</context>
<context>
    <name>ResultTitle</name>
    <message>
        <source>资源</source>
        <translation>资源</translation>
    </message>
    <message>
        <source>资源 &gt;&gt; 显示 %1 / 共 %2 条</source>
        <translation>资源 &gt;&gt; 显示 %1 / 共 %2 条</translation>
    </message>
    <message>
        <source>资源 &gt;&gt; 正在搜索中..</source>
        <translation>资源 &gt;&gt; 正在搜索中..</translation>
    </message>
    <message>
        <source>资源 &gt;&gt; 已找到 %1 条快播资源(双击自动播放)</source>
        <translation>资源 &gt;&gt; 已找到 %1 条快播资源(双击自动播放)</translation>
    </message>
</context>
<context>
    <name>SearchFailureWords</name>
    <message>
        <source>连接被拒绝</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>找不到这个主机</source>
        <translation>找不到这个主机</translation>
    </message>
    <message>
        <source>无法连接搜索服务 %1（%2）</source>
        <extracomment>%1 is the service&apos;s host and port, %2 why no connection was made.</extracomment>
        <translation>无法连接搜索服务 %1（%2）</translation>
    </message>
    <message>
        <source>搜索服务 %1 秒内没有回应</source>
        <extracomment>%1 is a number of seconds.</extracomment>
        <translation>搜索服务 %1 秒内没有回应</translation>
    </message>
    <message>
        <source>搜索服务没有及时回应</source>
        <translation>搜索服务没有及时回应</translation>
    </message>
    <message>
        <source>搜索服务返回 HTTP %1</source>
        <translation>搜索服务返回 HTTP %1</translation>
    </message>
    <message>
        <source>回应超过 %1 上限</source>
        <extracomment>%1 is a size such as &quot;256 MB&quot;.</extracomment>
        <translation>回应超过 %1 上限</translation>
    </message>
    <message>
        <source>回应超过上限</source>
        <translation>回应超过上限</translation>
    </message>
    <message>
        <source>搜索服务的回复不完整</source>
        <translation>搜索服务的回复不完整</translation>
    </message>
    <message>
        <source>回应中没有搜索结果（不是搜索服务的回应）</source>
        <translation>回应中没有搜索结果（不是搜索服务的回应）</translation>
    </message>
    <message>
        <source>搜索服务报错</source>
        <extracomment>%1 is the service&apos;s own words.</extracomment>
        <translation>搜索服务报错</translation>
    </message>
    <message>
        <source>搜索服务报错：%1</source>
        <translation>搜索服务报错：%1</translation>
    </message>
    <message>
        <source>搜索失败：%1</source>
        <translation>搜索失败：%1</translation>
    </message>
</context>
<context>
    <name>xyx::FilterBar</name>
    <message>
        <source>只显示名称或演员符合条件、大小在范围内的资源</source>
        <translation>只显示名称或演员符合条件、大小在范围内的资源</translation>
    </message>
    <message>
        <source>过滤</source>
        <translation>过滤</translation>
    </message>
    <message>
        <source>过滤：</source>
        <translation>过滤：</translation>
    </message>
    <message>
        <source>名称或演员中要有的文字，可使用通配符 * ? |</source>
        <translation>名称或演员中要有的文字，可使用通配符 * ? |</translation>
    </message>
    <message>
        <source>名称或演员，可使用通配符 * ? |</source>
        <translation>名称或演员，可使用通配符 * ? |</translation>
    </message>
    <message>
        <source>大小不小于或不大于</source>
        <translation>大小不小于或不大于</translation>
    </message>
    <message>
        <source>比较方式</source>
        <translation>比较方式</translation>
    </message>
    <message>
        <source>大小的界限，留空则不限大小</source>
        <translation>大小的界限，留空则不限大小</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>大小界限的单位</source>
        <translation>大小界限的单位</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>导出、排序、定位只针对显示的资源</source>
        <translation>导出、排序、定位只针对显示的资源</translation>
    </message>
    <message>
        <source>关闭过滤栏，显示全部资源</source>
        <translation>关闭过滤栏，显示全部资源</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>关闭过滤栏 (Esc)</source>
        <translation>关闭过滤栏 (Esc)</translation>
    </message>
    <message>
        <source>无法使用这个条件，已忽略</source>
        <translation>无法使用这个条件，已忽略</translation>
    </message>
</context>
<context>
    <name>xyx::MainWindow</name>
    <message>
        <source>这里输入电影或演员名称</source>
        <translation>这里输入电影或演员名称</translation>
    </message>
    <message>
        <source>垣禾·析影匣 v%1</source>
        <translation>垣禾·析影匣 v%1</translation>
    </message>
    <message>
        <source>指定快播程序</source>
        <translation>指定快播程序</translation>
    </message>
    <message>
        <source>导出资源列表</source>
        <translation>导出资源列表</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>软件主页</source>
        <translation>软件主页</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt|全部文件(*.*)|*.*</source>
        <extracomment>Pairs of a description and its patterns, all separated by &quot;|&quot;.</extracomment>
        <translation>文本文件(*.txt)|*.txt|全部文件(*.*)|*.*</translation>
    </message>
    <message>
        <source>右击搜索按钮，可在结果内定位</source>
        <translation>右击搜索按钮，可在结果内定位</translation>
    </message>
    <message>
        <source>搜  索 &gt;&gt;</source>
        <translation>搜  索 &gt;&gt;</translation>
    </message>
    <message>
        <source>资源</source>
        <translation>资源</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>演员</source>
        <translation>演员</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>搜索电影或演员，列出快播资源，双击播放</source>
        <translation>搜索电影或演员，列出快播资源，双击播放</translation>
    </message>
    <message>
        <source>横幅：指定快播程序、导出资源列表和主页链接</source>
        <translation>横幅：指定快播程序、导出资源列表和主页链接</translation>
    </message>
    <message>
        <source>横幅</source>
        <translation>横幅</translation>
    </message>
    <message>
        <source>指定快播主程序，用于双击播放</source>
        <translation>指定快播主程序，用于双击播放</translation>
    </message>
    <message>
        <source>把全部资源地址导出到文本文件</source>
        <translation>把全部资源地址导出到文本文件</translation>
    </message>
    <message>
        <source>打开设置：搜索服务、代理、时限、搜索记录和播放器</source>
        <translation>打开设置：搜索服务、代理、时限、搜索记录和播放器</translation>
    </message>
    <message>
        <source>横幅下的分隔线</source>
        <translation>横幅下的分隔线</translation>
    </message>
    <message>
        <source>分隔线</source>
        <translation>分隔线</translation>
    </message>
    <message>
        <source>打开垣禾软件主页</source>
        <translation>打开垣禾软件主页</translation>
    </message>
    <message>
        <source>打开本软件主页</source>
        <translation>打开本软件主页</translation>
    </message>
    <message>
        <source>打开软件主页</source>
        <translation>打开软件主页</translation>
    </message>
    <message>
        <source>单击搜索电影或演员，搜索时单击停止；右击在结果内定位下一个相符的资源</source>
        <translation>单击搜索电影或演员，搜索时单击停止；右击在结果内定位下一个相符的资源</translation>
    </message>
    <message>
        <source>输入电影或演员名称，回车搜索；可使用通配符 * ? | 在结果内定位</source>
        <translation>输入电影或演员名称，回车搜索；可使用通配符 * ? | 在结果内定位</translation>
    </message>
    <message>
        <source>搜索到的资源：双击或回车播放，右击或 Ctrl+C 复制地址，菜单键打开资源菜单，Ctrl+F 过滤</source>
        <translation>搜索到的资源：双击或回车播放，右击或 Ctrl+C 复制地址，菜单键打开资源菜单，Ctrl+F 过滤</translation>
    </message>
    <message>
        <source>资源列表</source>
        <translation>资源列表</translation>
    </message>
</context>
<context>
    <name>xyx::ResultListController</name>
    <message>
        <source>正在导出资源列表，请稍候</source>
        <translation>正在导出资源列表，请稍候</translation>
    </message>
    <message>
        <source>正在导出资源列表… %1%</source>
        <translation>正在导出资源列表… %1%</translation>
    </message>
    <message>
        <source>信息：</source>
        <translation>信息：</translation>
    </message>
    <message>
        <source>导出成功！</source>
        <translation>导出成功！</translation>
    </message>
    <message>
        <source>导出失败！</source>
        <translation>导出失败！</translation>
    </message>
    <message>
        <source>结果内找不到！你可以换个词，可以使用通配符 * ? |</source>
        <translation>结果内找不到！你可以换个词，可以使用通配符 * ? |</translation>
    </message>
    <message>
        <source>临时目录不存在</source>
        <translation>临时目录不存在</translation>
    </message>
    <message>
        <source>没有写入临时目录的权限</source>
        <translation>没有写入临时目录的权限</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>磁盘空间不足</translation>
    </message>
    <message>
        <source>临时目录只读</source>
        <translation>临时目录只读</translation>
    </message>
    <message>
        <source>临时文件名都已被占用</source>
        <translation>临时文件名都已被占用</translation>
    </message>
    <message>
        <source>无法写入播放列表：%1（%2）</source>
        <translation>无法写入播放列表：%1（%2）</translation>
    </message>
    <message>
        <source>已双击启动快播，正在播放影片！</source>
        <translation>已双击启动快播，正在播放影片！</translation>
    </message>
    <message>
        <source>程序找不到快播在哪里</source>
        <translation>程序找不到快播在哪里</translation>
    </message>
    <message>
        <source>由于程序无法自动找到快播，要想双击播放，请先手动指定快播主程序！<byte value="xd"/>
<byte value="xd"/>
如果你尚未安装快播，请先安装快播，然后指定快播主程序(QvodPlayer.exe)</source>
        <translation>由于程序无法自动找到快播，要想双击播放，请先手动指定快播主程序！<byte value="xd"/>
<byte value="xd"/>
如果你尚未安装快播，请先安装快播，然后指定快播主程序(QvodPlayer.exe)</translation>
    </message>
    <message>
        <source>右击可复制该资源地址：</source>
        <translation>右击可复制该资源地址：</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>复制地址</translation>
    </message>
    <message>
        <source>复制名称</source>
        <translation>复制名称</translation>
    </message>
    <message>
        <source>已复制资源名称：</source>
        <translation>已复制资源名称：</translation>
    </message>
</context>
<context>
    <name>xyx::SearchController</name>
    <message>
        <source>搜  索 &gt;&gt;</source>
        <translation>搜  索 &gt;&gt;</translation>
    </message>
    <message>
        <source>停止搜索</source>
        <translation>停止搜索</translation>
    </message>
    <message>
        <source>停止中..</source>
        <translation>停止中..</translation>
    </message>
    <message>
        <source>搜索失败：没有启用的搜索服务，请在“设置”中添加或启用</source>
        <translation>搜索失败：没有启用的搜索服务，请在“设置”中添加或启用</translation>
    </message>
    <message>
        <source>，已列出收到的 %1 条资源，列表可能不完整</source>
        <translation>，已列出收到的 %1 条资源，列表可能不完整</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A service&apos;s name and, in brackets, its host and port.</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>A service, and why its search failed.</extracomment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>；</source>
        <extracomment>Between the failures of two services.</extracomment>
        <translation>；</translation>
    </message>
    <message>
        <source>%1 个搜索服务中 %2 个已应答；</source>
        <extracomment>%1 services were searched, %2 of them answered; the failures of the others follow.</extracomment>
        <translation>%1 个搜索服务中 %2 个已应答；</translation>
    </message>
</context>
<context>
    <name>xyx::SearchEdit</name>
    <message>
        <source>清除搜索记录</source>
        <translation>清除搜索记录</translation>
    </message>
</context>
<context>
    <name>xyx::SettingsDialog</name>
    <message>
        <source>请填写名称</source>
        <translation>请填写名称</translation>
    </message>
    <message>
        <source>名称中不能有控制字符</source>
        <translation>名称中不能有控制字符</translation>
    </message>
    <message>
        <source>名称过长（最多 %1 字节）</source>
        <translation>名称过长（最多 %1 字节）</translation>
    </message>
    <message>
        <source>请填写地址</source>
        <translation>请填写地址</translation>
    </message>
    <message>
        <source>地址过长</source>
        <translation>地址过长</translation>
    </message>
    <message>
        <source>主机名中有不能用的字符；地址应为 主机、主机:端口 或 http(s):// 网址</source>
        <translation>主机名中有不能用的字符；地址应为 主机、主机:端口 或 http(s):// 网址</translation>
    </message>
    <message>
        <source>地址只能以 http:// 或 https:// 开头</source>
        <translation>地址只能以 http:// 或 https:// 开头</translation>
    </message>
    <message>
        <source>地址缺少主机名；地址应为 主机、主机:端口 或 http(s):// 网址</source>
        <translation>地址缺少主机名；地址应为 主机、主机:端口 或 http(s):// 网址</translation>
    </message>
    <message>
        <source>IPv6 地址要写在方括号里，例如 [::1]:8080</source>
        <translation>IPv6 地址要写在方括号里，例如 [::1]:8080</translation>
    </message>
    <message>
        <source>端口应是 1 到 65535 之间的数字</source>
        <translation>端口应是 1 到 65535 之间的数字</translation>
    </message>
    <message>
        <source>网址的路径中不能有空格或控制字符</source>
        <translation>网址的路径中不能有空格或控制字符</translation>
    </message>
    <message>
        <source>带路径的地址要以 http:// 或 https:// 开头</source>
        <translation>带路径的地址要以 http:// 或 https:// 开头</translation>
    </message>
    <message>
        <source>账号请填在账号和密码栏，不要写在地址里</source>
        <translation>账号请填在账号和密码栏，不要写在地址里</translation>
    </message>
    <message>
        <source>账号和密码中不能有控制字符</source>
        <translation>账号和密码中不能有控制字符</translation>
    </message>
    <message>
        <source>账号或密码过长（各最多 %1 字节）</source>
        <translation>账号或密码过长（各最多 %1 字节）</translation>
    </message>
    <message>
        <source>名称与第 %1 行相同</source>
        <translation>名称与第 %1 行相同</translation>
    </message>
    <message>
        <source>地址与第 %1 行相同</source>
        <translation>地址与第 %1 行相同</translation>
    </message>
    <message>
        <source>地址不对</source>
        <translation>地址不对</translation>
    </message>
    <message>
        <source>请填写代理服务器，例如 proxy.example:3128</source>
        <translation>请填写代理服务器，例如 proxy.example:3128</translation>
    </message>
    <message>
        <source>代理服务器地址过长</source>
        <translation>代理服务器地址过长</translation>
    </message>
    <message>
        <source>代理服务器地址中不能有空格或控制字符</source>
        <translation>代理服务器地址中不能有空格或控制字符</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>搜索服务</source>
        <translation>搜索服务</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>账号</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>每行一个搜索服务：名称、地址（主机、主机:端口 或 http(s):// 网址）、账号，以及是否启用</source>
        <translation>每行一个搜索服务：名称、地址（主机、主机:端口 或 http(s):// 网址）、账号，以及是否启用</translation>
    </message>
    <message>
        <source>搜索服务列表</source>
        <translation>搜索服务列表</translation>
    </message>
    <message>
        <source>所选服务的密码：</source>
        <translation>所选服务的密码：</translation>
    </message>
    <message>
        <source>所选服务的账号密码，随搜索发给该服务</source>
        <translation>所选服务的账号密码，随搜索发给该服务</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>在列表末尾添加一个搜索服务</source>
        <translation>在列表末尾添加一个搜索服务</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>删除所选的搜索服务</source>
        <translation>删除所选的搜索服务</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>把所选的搜索服务上移一行</source>
        <translation>把所选的搜索服务上移一行</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>把所选的搜索服务下移一行</source>
        <translation>把所选的搜索服务下移一行</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>向所选的搜索服务发一次空白搜索，看它是否应答</source>
        <translation>向所选的搜索服务发一次空白搜索，看它是否应答</translation>
    </message>
    <message>
        <source>代理</source>
        <translation>代理</translation>
    </message>
    <message>
        <source>不用代理</source>
        <translation>不用代理</translation>
    </message>
    <message>
        <source>直接连接搜索服务</source>
        <translation>直接连接搜索服务</translation>
    </message>
    <message>
        <source>系统代理</source>
        <translation>系统代理</translation>
    </message>
    <message>
        <source>使用系统的代理设置（环境变量 http_proxy）</source>
        <translation>使用系统的代理设置（环境变量 http_proxy）</translation>
    </message>
    <message>
        <source>代理服务器：</source>
        <translation>代理服务器：</translation>
    </message>
    <message>
        <source>经由右边填写的代理服务器连接</source>
        <translation>经由右边填写的代理服务器连接</translation>
    </message>
    <message>
        <source>主机:端口</source>
        <translation>主机:端口</translation>
    </message>
    <message>
        <source>代理服务器的主机和端口，例如 proxy.example:3128</source>
        <translation>代理服务器的主机和端口，例如 proxy.example:3128</translation>
    </message>
    <message>
        <source>代理服务器地址</source>
        <translation>代理服务器地址</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>时限：</source>
        <translation>时限：</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>一次搜索最多等待的秒数</source>
        <translation>一次搜索最多等待的秒数</translation>
    </message>
    <message>
        <source>时限（秒）</source>
        <translation>时限（秒）</translation>
    </message>
    <message>
        <source>保存搜索记录</source>
        <translation>保存搜索记录</translation>
    </message>
    <message>
        <source>记下搜索过的关键词，在搜索框里提示</source>
        <translation>记下搜索过的关键词，在搜索框里提示</translation>
    </message>
    <message>
        <source>清除搜索记录</source>
        <translation>清除搜索记录</translation>
    </message>
    <message>
        <source>按“确定”后忘掉所有搜索过的关键词</source>
        <translation>按“确定”后忘掉所有搜索过的关键词</translation>
    </message>
    <message>
        <source>按“确定”后清除</source>
        <translation>按“确定”后清除</translation>
    </message>
    <message>
        <source>快播播放器</source>
        <translation>快播播放器</translation>
    </message>
    <message>
        <source>QvodPlayer.exe 的位置</source>
        <translation>QvodPlayer.exe 的位置</translation>
    </message>
    <message>
        <source>双击资源时启动的快播主程序</source>
        <translation>双击资源时启动的快播主程序</translation>
    </message>
    <message>
        <source>播放器路径</source>
        <translation>播放器路径</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <source>在文件中选择快播主程序</source>
        <translation>在文件中选择快播主程序</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>检查并保存设置</source>
        <translation>检查并保存设置</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>不保存，关闭设置</source>
        <translation>不保存，关闭设置</translation>
    </message>
    <message>
        <source>正在测试 %1 …</source>
        <translation>正在测试 %1 …</translation>
    </message>
    <message>
        <source>%1：已应答，收到 %2 条资源</source>
        <translation>%1：已应答，收到 %2 条资源</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>A service, and how its test ended.</extracomment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>测试已中止</source>
        <translation>测试已中止</translation>
    </message>
    <message>
        <source>设置文件无法写入：%1</source>
        <translation>设置文件无法写入：%1</translation>
    </message>
</context>
</TS>
