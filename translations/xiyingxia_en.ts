<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>FileDialog</name>
    <message>
        <source>指定快播主程序文件，用于双击播放快播资源</source>
        <translation>Choose the QVOD player program, to play resources with a double-click</translation>
    </message>
    <message>
        <source>快播主程序(QvodPlayer.exe)|QvodPlayer.exe|程序文件|*.exe|全部文件|*.*</source>
        <extracomment>Pairs of a description and its patterns, all separated by &quot;|&quot;.</extracomment>
        <translation>QVOD player (QvodPlayer.exe)|QvodPlayer.exe|Programs|*.exe|All files|*.*</translation>
    </message>
</context>
<context>
    <name>ResultTitle</name>
    <message>
        <source>资源</source>
        <translation>Resource</translation>
    </message>
    <message>
        <source>资源 &gt;&gt; 显示 %1 / 共 %2 条</source>
        <translation>Resource &gt;&gt; showing %1 of %2</translation>
    </message>
    <message>
        <source>资源 &gt;&gt; 正在搜索中..</source>
        <translation>Resource &gt;&gt; Searching..</translation>
    </message>
    <message>
        <source>资源 &gt;&gt; 已找到 %1 条快播资源(双击自动播放)</source>
        <translation>Resource &gt;&gt; %1 found (double-click plays)</translation>
    </message>
</context>
<context>
    <name>SearchFailureWords</name>
    <message>
        <source>连接被拒绝</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>找不到这个主机</source>
        <translation>host not found</translation>
    </message>
    <message>
        <source>无法连接搜索服务 %1（%2）</source>
        <extracomment>%1 is the service&apos;s host and port, %2 why no connection was made.</extracomment>
        <translation>cannot connect to the search service at %1 (%2)</translation>
    </message>
    <message>
        <source>搜索服务 %1 秒内没有回应</source>
        <extracomment>%1 is a number of seconds.</extracomment>
        <translation>the search service did not answer within %1 s</translation>
    </message>
    <message>
        <source>搜索服务没有及时回应</source>
        <translation>the search service did not answer in time</translation>
    </message>
    <message>
        <source>搜索服务返回 HTTP %1</source>
        <translation>the search service answered HTTP %1</translation>
    </message>
    <message>
        <source>回应超过 %1 上限</source>
        <extracomment>%1 is a size such as &quot;256 MB&quot;.</extracomment>
        <translation>the reply is larger than the limit of %1</translation>
    </message>
    <message>
        <source>回应超过上限</source>
        <translation>the reply is larger than the limit</translation>
    </message>
    <message>
        <source>搜索服务的回复不完整</source>
        <translation>the reply ended early</translation>
    </message>
    <message>
        <source>回应中没有搜索结果（不是搜索服务的回应）</source>
        <translation>the reply holds no search results (it is not a search service&apos;s reply)</translation>
    </message>
    <message>
        <source>搜索服务报错</source>
        <extracomment>%1 is the service&apos;s own words.</extracomment>
        <translation>the search service reported an error</translation>
    </message>
    <message>
        <source>搜索服务报错：%1</source>
        <translation>the search service reported an error: %1</translation>
    </message>
    <message>
        <source>搜索失败：%1</source>
        <translation>Search failed: %1</translation>
    </message>
</context>
<context>
    <name>xyx::FilterBar</name>
    <message>
        <source>只显示名称或演员符合条件、大小在范围内的资源</source>
        <translation>Shows only the resources whose name or actor matches and whose size is within the bound</translation>
    </message>
    <message>
        <source>过滤</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>过滤：</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>名称或演员中要有的文字，可使用通配符 * ? |</source>
        <translation>Text the name or the actor must hold; wildcards * ? | may be used</translation>
    </message>
    <message>
        <source>名称或演员，可使用通配符 * ? |</source>
        <translation>Name or actor, wildcards * ? |</translation>
    </message>
    <message>
        <source>大小不小于或不大于</source>
        <translation>Size at least or at most</translation>
    </message>
    <message>
        <source>比较方式</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>大小的界限，留空则不限大小</source>
        <translation>The size bound; empty for any size</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>大小界限的单位</source>
        <translation>The unit of the size bound</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>导出、排序、定位只针对显示的资源</source>
        <translation>Export, sort and locate act on the rows shown</translation>
    </message>
    <message>
        <source>关闭过滤栏，显示全部资源</source>
        <translation>Closes the filter bar and shows every resource</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关闭过滤栏 (Esc)</source>
        <translation>Close the filter bar (Esc)</translation>
    </message>
    <message>
        <source>无法使用这个条件，已忽略</source>
        <translation>This condition cannot be used and is ignored</translation>
    </message>
</context>
<context>
    <name>xyx::MainWindow</name>
    <message>
        <source>这里输入电影或演员名称</source>
        <translation>Type a film or an actor</translation>
    </message>
    <message>
        <source>垣禾·析影匣 v%1</source>
        <translation>Yuanhe Xiyingxia v%1</translation>
    </message>
    <message>
        <source>指定快播程序</source>
        <translation>Set player</translation>
    </message>
    <message>
        <source>导出资源列表</source>
        <translation>Export list</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>软件主页</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt|全部文件(*.*)|*.*</source>
        <extracomment>Pairs of a description and its patterns, all separated by &quot;|&quot;.</extracomment>
        <translation>Text files (*.txt)|*.txt|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>右击搜索按钮，可在结果内定位</source>
        <translation>Right-click the search button to find within the results</translation>
    </message>
    <message>
        <source>搜  索 &gt;&gt;</source>
        <translation>Search &gt;&gt;</translation>
    </message>
    <message>
        <source>资源</source>
        <translation>Resource</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>演员</source>
        <translation>Actor</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>搜索电影或演员，列出快播资源，双击播放</source>
        <translation>Searches for a film or an actor, lists QVOD resources, plays one on a double-click</translation>
    </message>
    <message>
        <source>横幅：指定快播程序、导出资源列表和主页链接</source>
        <translation>Banner: set the player, export the list, home page links</translation>
    </message>
    <message>
        <source>横幅</source>
        <translation>Banner</translation>
    </message>
    <message>
        <source>指定快播主程序，用于双击播放</source>
        <translation>Choose the QVOD player, to play on a double-click</translation>
    </message>
    <message>
        <source>把全部资源地址导出到文本文件</source>
        <translation>Export every resource address to a text file</translation>
    </message>
    <message>
        <source>打开设置：搜索服务、代理、时限、搜索记录和播放器</source>
        <translation>Open the settings: search services, proxy, time limit, search history and player</translation>
    </message>
    <message>
        <source>横幅下的分隔线</source>
        <translation>The line under the banner</translation>
    </message>
    <message>
        <source>分隔线</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>打开垣禾软件主页</source>
        <translation>Open the Yuanhe Software home page</translation>
    </message>
    <message>
        <source>打开本软件主页</source>
        <translation>Open this program&apos;s home page</translation>
    </message>
    <message>
        <source>打开软件主页</source>
        <translation>Open the program&apos;s home page</translation>
    </message>
    <message>
        <source>单击搜索电影或演员，搜索时单击停止；右击在结果内定位下一个相符的资源</source>
        <translation>Click to search for a film or an actor, click again to stop; right-click to find the next matching resource in the results</translation>
    </message>
    <message>
        <source>输入电影或演员名称，回车搜索；可使用通配符 * ? | 在结果内定位</source>
        <translation>Type a film or an actor and press Enter to search; wildcards * ? | find rows within the results</translation>
    </message>
    <message>
        <source>搜索到的资源：双击或回车播放，右击或 Ctrl+C 复制地址，菜单键打开资源菜单，Ctrl+F 过滤</source>
        <translation>The resources found: double-click or Enter plays, right-click or Ctrl+C copies the address, the Menu key opens the row menu, Ctrl+F filters</translation>
    </message>
    <message>
        <source>资源列表</source>
        <translation>Resource list</translation>
    </message>
</context>
<context>
    <name>xyx::ResultListController</name>
    <message>
        <source>正在导出资源列表，请稍候</source>
        <translation>Exporting the list, please wait</translation>
    </message>
    <message>
        <source>正在导出资源列表… %1%</source>
        <translation>Exporting the list… %1%</translation>
    </message>
    <message>
        <source>信息：</source>
        <translation>Information:</translation>
    </message>
    <message>
        <source>导出成功！</source>
        <translation>Exported.</translation>
    </message>
    <message>
        <source>导出失败！</source>
        <translation>The export failed.</translation>
    </message>
    <message>
        <source>结果内找不到！你可以换个词，可以使用通配符 * ? |</source>
        <translation>Not found in the results. Try another word; wildcards * ? | may be used</translation>
    </message>
    <message>
        <source>临时目录不存在</source>
        <translation>the temporary folder does not exist</translation>
    </message>
    <message>
        <source>没有写入临时目录的权限</source>
        <translation>no permission to write in the temporary folder</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>临时目录只读</source>
        <translation>the temporary folder is read-only</translation>
    </message>
    <message>
        <source>临时文件名都已被占用</source>
        <translation>every temporary file name is taken</translation>
    </message>
    <message>
        <source>无法写入播放列表：%1（%2）</source>
        <translation>Cannot write the playlist: %1 (%2)</translation>
    </message>
    <message>
        <source>已双击启动快播，正在播放影片！</source>
        <translation>The player has been started with the film.</translation>
    </message>
    <message>
        <source>程序找不到快播在哪里</source>
        <translation>The player was not found</translation>
    </message>
    <message>
        <source>由于程序无法自动找到快播，要想双击播放，请先手动指定快播主程序！<byte value="xd"/>
<byte value="xd"/>
如果你尚未安装快播，请先安装快播，然后指定快播主程序(QvodPlayer.exe)</source>
        <translation>The program cannot find the QVOD player by itself. To play with a double-click, choose the player program first.<byte value="xd"/>
<byte value="xd"/>
If the QVOD player is not installed, install it, then choose its program (QvodPlayer.exe).</translation>
    </message>
    <message>
        <source>右击可复制该资源地址：</source>
        <translation>Right-click to copy this address: </translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>Copy address</translation>
    </message>
    <message>
        <source>复制名称</source>
        <translation>Copy name</translation>
    </message>
    <message>
        <source>已复制资源名称：</source>
        <translation>Name copied: </translation>
    </message>
</context>
<context>
    <name>xyx::SearchController</name>
    <message>
        <source>搜  索 &gt;&gt;</source>
        <translation>Search &gt;&gt;</translation>
    </message>
    <message>
        <source>停止搜索</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止中..</source>
        <translation>Stopping..</translation>
    </message>
    <message>
        <source>搜索失败：没有启用的搜索服务，请在“设置”中添加或启用</source>
        <translation>Search failed: no search service is enabled; add or enable one in &quot;Setup&quot;</translation>
    </message>
    <message>
        <source>，已列出收到的 %1 条资源，列表可能不完整</source>
        <translation>; the %1 resources received are listed, but the list may be incomplete</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A service&apos;s name and, in brackets, its host and port.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>A service, and why its search failed.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>；</source>
        <extracomment>Between the failures of two services.</extracomment>
        <translation>; </translation>
    </message>
    <message>
        <source>%1 个搜索服务中 %2 个已应答；</source>
        <extracomment>%1 services were searched, %2 of them answered; the failures of the others follow.</extracomment>
        <translation>%2 of %1 search services answered; </translation>
    </message>
</context>
<context>
    <name>xyx::SearchEdit</name>
    <message>
        <source>清除搜索记录</source>
        <translation>Clear search history</translation>
    </message>
</context>
<context>
    <name>xyx::SettingsDialog</name>
    <message>
        <source>请填写名称</source>
        <translation>Please enter a name</translation>
    </message>
    <message>
        <source>名称中不能有控制字符</source>
        <translation>The name cannot hold control characters</translation>
    </message>
    <message>
        <source>名称过长（最多 %1 字节）</source>
        <translation>The name is too long (at most %1 bytes)</translation>
    </message>
    <message>
        <source>请填写地址</source>
        <translation>Please enter an address</translation>
    </message>
    <message>
        <source>地址过长</source>
        <translation>The address is too long</translation>
    </message>
    <message>
        <source>主机名中有不能用的字符；地址应为 主机、主机:端口 或 http(s):// 网址</source>
        <translation>The host name holds a character it cannot have; an address is host, host:port or an http(s):// URL</translation>
    </message>
    <message>
        <source>地址只能以 http:// 或 https:// 开头</source>
        <translation>An address can only begin with http:// or https://</translation>
    </message>
    <message>
        <source>地址缺少主机名；地址应为 主机、主机:端口 或 http(s):// 网址</source>
        <translation>The address has no host; an address is host, host:port or an http(s):// URL</translation>
    </message>
    <message>
        <source>IPv6 地址要写在方括号里，例如 [::1]:8080</source>
        <translation>An IPv6 address goes in brackets, as in [::1]:8080</translation>
    </message>
    <message>
        <source>端口应是 1 到 65535 之间的数字</source>
        <translation>The port must be a number from 1 to 65535</translation>
    </message>
    <message>
        <source>网址的路径中不能有空格或控制字符</source>
        <translation>The URL&apos;s path cannot hold blanks or control characters</translation>
    </message>
    <message>
        <source>带路径的地址要以 http:// 或 https:// 开头</source>
        <translation>An address with a path must begin with http:// or https://</translation>
    </message>
    <message>
        <source>账号请填在账号和密码栏，不要写在地址里</source>
        <translation>Put the account in the account and password fields, not in the address</translation>
    </message>
    <message>
        <source>账号和密码中不能有控制字符</source>
        <translation>The account and password cannot hold control characters</translation>
    </message>
    <message>
        <source>账号或密码过长（各最多 %1 字节）</source>
        <translation>The account or password is too long (at most %1 bytes each)</translation>
    </message>
    <message>
        <source>名称与第 %1 行相同</source>
        <translation>The same name as row %1</translation>
    </message>
    <message>
        <source>地址与第 %1 行相同</source>
        <translation>The same address as row %1</translation>
    </message>
    <message>
        <source>地址不对</source>
        <translation>The address is wrong</translation>
    </message>
    <message>
        <source>请填写代理服务器，例如 proxy.example:3128</source>
        <translation>Please enter a proxy server, such as proxy.example:3128</translation>
    </message>
    <message>
        <source>代理服务器地址过长</source>
        <translation>The proxy server&apos;s address is too long</translation>
    </message>
    <message>
        <source>代理服务器地址中不能有空格或控制字符</source>
        <translation>The proxy server&apos;s address cannot hold blanks or control characters</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>搜索服务</source>
        <translation>Search services</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>账号</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>On</translation>
    </message>
    <message>
        <source>每行一个搜索服务：名称、地址（主机、主机:端口 或 http(s):// 网址）、账号，以及是否启用</source>
        <translation>One search service per row: name, address (host, host:port or an http(s):// URL), account, and whether it is on</translation>
    </message>
    <message>
        <source>搜索服务列表</source>
        <translation>Search service list</translation>
    </message>
    <message>
        <source>所选服务的密码：</source>
        <translation>Password of the selected service:</translation>
    </message>
    <message>
        <source>所选服务的账号密码，随搜索发给该服务</source>
        <translation>The selected service&apos;s password, sent to it with each search</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>在列表末尾添加一个搜索服务</source>
        <translation>Adds a search service at the end of the list</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>删除所选的搜索服务</source>
        <translation>Removes the selected search service</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>把所选的搜索服务上移一行</source>
        <translation>Moves the selected search service up a row</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>把所选的搜索服务下移一行</source>
        <translation>Moves the selected search service down a row</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>向所选的搜索服务发一次空白搜索，看它是否应答</source>
        <translation>Sends the selected search service an empty search to see whether it answers</translation>
    </message>
    <message>
        <source>代理</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>不用代理</source>
        <translation>No proxy</translation>
    </message>
    <message>
        <source>直接连接搜索服务</source>
        <translation>Connects to the search services directly</translation>
    </message>
    <message>
        <source>系统代理</source>
        <translation>System proxy</translation>
    </message>
    <message>
        <source>使用系统的代理设置（环境变量 http_proxy）</source>
        <translation>Uses the system&apos;s proxy setting (the environment variable http_proxy)</translation>
    </message>
    <message>
        <source>代理服务器：</source>
        <translation>Proxy server:</translation>
    </message>
    <message>
        <source>经由右边填写的代理服务器连接</source>
        <translation>Connects through the proxy server entered on the right</translation>
    </message>
    <message>
        <source>主机:端口</source>
        <translation>host:port</translation>
    </message>
    <message>
        <source>代理服务器的主机和端口，例如 proxy.example:3128</source>
        <translation>The proxy server&apos;s host and port, such as proxy.example:3128</translation>
    </message>
    <message>
        <source>代理服务器地址</source>
        <translation>Proxy server address</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>时限：</source>
        <translation>Time limit:</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>一次搜索最多等待的秒数</source>
        <translation>How many seconds a search may wait at most</translation>
    </message>
    <message>
        <source>时限（秒）</source>
        <translation>Time limit (seconds)</translation>
    </message>
    <message>
        <source>保存搜索记录</source>
        <translation>Keep a search history</translation>
    </message>
    <message>
        <source>记下搜索过的关键词，在搜索框里提示</source>
        <translation>Remembers the keywords searched and offers them in the search box</translation>
    </message>
    <message>
        <source>清除搜索记录</source>
        <translation>Clear search history</translation>
    </message>
    <message>
        <source>按“确定”后忘掉所有搜索过的关键词</source>
        <translation>Forgets every keyword searched once OK is pressed</translation>
    </message>
    <message>
        <source>按“确定”后清除</source>
        <translation>Cleared on OK</translation>
    </message>
    <message>
        <source>快播播放器</source>
        <translation>QVOD player</translation>
    </message>
    <message>
        <source>QvodPlayer.exe 的位置</source>
        <translation>Where QvodPlayer.exe is</translation>
    </message>
    <message>
        <source>双击资源时启动的快播主程序</source>
        <translation>The QVOD player program started when a resource is double-clicked</translation>
    </message>
    <message>
        <source>播放器路径</source>
        <translation>Player path</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>在文件中选择快播主程序</source>
        <translation>Choose the QVOD player program among the files</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>检查并保存设置</source>
        <translation>Checks and saves the settings</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>不保存，关闭设置</source>
        <translation>Closes the settings without saving</translation>
    </message>
    <message>
        <source>正在测试 %1 …</source>
        <translation>Testing %1 …</translation>
    </message>
    <message>
        <source>%1：已应答，收到 %2 条资源</source>
        <translation>%1: answered with %2 resources</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>A service, and how its test ended.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>测试已中止</source>
        <translation>the test was stopped</translation>
    </message>
    <message>
        <source>设置文件无法写入：%1</source>
        <translation>The settings file cannot be written: %1</translation>
    </message>
</context>
</TS>
